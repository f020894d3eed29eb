import { MM_PER_INCH } from '../foundation/units';
import { boxMesh } from '../geometry/box';
export const scale = MM_PER_INCH + boxMesh().length;
