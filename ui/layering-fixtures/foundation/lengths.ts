import { origin } from '../model/records';
import { MM_PER_INCH } from './units';
export const start = origin.x * MM_PER_INCH;
