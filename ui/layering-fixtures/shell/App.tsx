export const App = (): null => null;
