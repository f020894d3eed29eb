// Loading this module hands the annotation mesh builders to the model (one line each, sorted).
import { registerMeshBuilders } from '../model/meshBuilders';
import { createCommentMesh } from './commentMesh';
import { createDimensionMesh } from './dimensionMesh';
import { createProtractorMesh } from './protractorMesh';
import { createPictureMesh } from './pictureMesh';
import { createTextBoardMesh } from './textBoardMesh';

registerMeshBuilders({
  createCommentMesh,
  createDimensionMesh,
  createProtractorMesh,
  createPictureMesh,
  createTextBoardMesh,
});
