import { a } from './circleA';
export const b = (): number => (a.length > 0 ? 1 : 0);
