import { partStore } from '../model/partStore';
export const userBoxCount = (): number => partStore.getState().parts.length;
