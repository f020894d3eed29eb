import { App } from '../shell/App';
export const host = App;
