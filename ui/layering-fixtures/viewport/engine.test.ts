import { App } from '../shell/App';
import { partStore } from '../model/partStore';
export const seen = [App, partStore];
