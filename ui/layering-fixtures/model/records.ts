import { Vector3 } from 'three';
export const origin = new Vector3();
