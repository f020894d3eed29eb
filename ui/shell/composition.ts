// The one place where the page's parts are joined, once, before the interface renders: the host
// into the base layer, the 3D engine into the stores and the keyboard, and the user's keys into
// the command registry.
import { setImportCatalogTab } from '../catalog/ImportPartDialog';
import { PartsCatalogTab } from '../catalog/onlineParts';
import { buildPolygonPreview } from '../catalog/polygonPreview';
// the annotation mesh builders register themselves with the model
import '../annotations';
import { linkDimensionTools } from '../annotations/dimensionToolLink';
import { linkPlacementTools } from '../annotations/placementToolsLink';
import { applyShortcutOverridesFromSettings, registerShortcutOverridesConsumer } from '../foundation/settingsStore';
import { resolveStandardSize } from '../catalog/standardLookup';
import type { AppMode } from '../model/appModeStore';
import { setStandardSizeResolver } from '../model/models';
import { linkHost } from '../platform/hostLinks';
import { linkManipulatorBalloon } from '../tools/balloonLink';
import { linkEdgeTools } from '../tools/edgeToolLink';
import { Manipulator } from '../tools/Manipulator';
import { linkManipulatorWheel } from '../tools/wheelLink';
import { EditorEngine } from '../viewport/EditorEngine';
import { PreviewSpace } from '../viewport/previewSpace';
import { applyShortcutOverrides, runShortcutKeyEvent } from './commandRegistry';

let composed: EditorEngine | null = null;

/** Joins the parts; a second call returns the engine of the first. */
export function composeApplication(): EditorEngine {
  if (composed) return composed;
  // the stored zoom and the window buttons, from the host
  linkHost();
  // every saved overrides map rebuilds the registry's key table; the stored one applies now
  registerShortcutOverridesConsumer(applyShortcutOverrides);
  applyShortcutOverridesFromSettings();
  // stock parts find their standard's size (resize limits) in the loaded sets
  setStandardSizeResolver(resolveStandardSize);
  // the engine registers itself as the document's scene and takes the theme's colours
  const engine = EditorEngine.getInstance();
  // keys reach the registry through the engine's key handler
  engine.setCommandKeyHandler((event, mode) => runShortcutKeyEvent(event, mode as AppMode));
  // the gizmos of the selection
  const manipulator = new Manipulator();
  engine.setManipulator(manipulator);
  // the value balloon beside the hovered or dragged handle
  const balloon = linkManipulatorBalloon(engine, manipulator);
  // chamfers, roundings and end cuts in the edge tool mode
  const edgeTools = linkEdgeTools(engine, manipulator);
  // wheel steps on a hovered handle or edge-tool cone, one undo step per series
  linkManipulatorWheel(engine, manipulator, balloon.controller, edgeTools.set);
  // mesh parts chosen in the catalogue show in the placement preview
  PreviewSpace.setPolygonBuilder(buildPolygonPreview);
  // the import panel offers the online parts catalogue
  setImportCatalogTab(PartsCatalogTab);
  // dimensions by two points, by faces and in ordinate chains
  linkDimensionTools(engine);
  // the measure, protractor and screw tools, and the buttons under a selected screw
  linkPlacementTools(engine);
  composed = engine;
  return engine;
}
