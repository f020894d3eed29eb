// Joins the dimension tools to the engine's pointer and key hooks.
import type { EditorEngine } from '../viewport/EditorEngine';
import { DimensionTools } from './dimensionTools';

export function linkDimensionTools(engine: EditorEngine): DimensionTools {
  const tools = new DimensionTools(engine);
  engine.selection.addAnnotationToolHooks({
    click: (tool) => tools.click(tool),
    rightPress: (tool) => tools.rightPress(tool),
    move: (tool) => tools.move(tool),
  });
  engine.addToolKeyHook((tool, event) => tools.key(tool, event));
  return tools;
}
