// Loading this module hands the annotation mesh builders to the model (one line each, sorted).
import { registerMeshBuilders } from '../model/meshBuilders';
import { createDimensionMesh } from './dimensionMesh';
import { createProtractorMesh } from './protractorMesh';

registerMeshBuilders({
  createDimensionMesh,
  createProtractorMesh,
});
