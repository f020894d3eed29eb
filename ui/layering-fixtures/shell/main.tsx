import { App } from './App';
export const root = App;
