import { b } from './circleB';
export const a = (): number => b() + 1;
