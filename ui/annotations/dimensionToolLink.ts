// Joins the dimension tools to the engine's pointer and key hooks, and the resize label to its drags.
import type { EditorEngine } from '../viewport/EditorEngine';
import { DimensionResizeOverlay } from './dimensionResizeOverlay';
import { DimensionTools } from './dimensionTools';

export function linkDimensionTools(engine: EditorEngine): DimensionTools {
  const tools = new DimensionTools(engine);
  engine.selection.addAnnotationToolHooks({
    click: (tool) => tools.click(tool),
    rightPress: (tool) => tools.rightPress(tool),
    move: (tool) => tools.move(tool),
  });
  engine.addToolKeyHook((tool, event) => tools.key(tool, event));
  const overlay = new DimensionResizeOverlay(engine);
  engine.drags.addLengthResizeObserver({
    begin: (ids) => overlay.beginDimensionResizeOverlay(ids),
    update: (ids) => overlay.updateDimensionResizeOverlay(ids),
    end: () => overlay.endDimensionResizeOverlay(),
  });
  return tools;
}
