import { OrbitControls } from 'three/addons/controls/OrbitControls.js';
export type Orbit = OrbitControls;
