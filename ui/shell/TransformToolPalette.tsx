// The floating tool palette over the view: move, rotate, scale and edge (move and rotate in motion).
import { Move, Rotate3d, Scaling, Spline } from 'lucide-react';
import { useStore } from 'zustand';
import { useLanguage } from '../foundation/i18nContext';
import { editorStore, selectPrimaryId, type ToolMode } from '../model/editorStore';
import { leftPanelStore } from '../model/leftPanelStore';
import { objectStore } from '../model/objectStore';
import { runCommand, tooltipWithShortcut } from './commandRegistry';
import { ToolButton } from './ToolButton';
import { useAppMode, useShortcutOverrides, useToolMode } from './useShellState';

const TOOLS: { mode: ToolMode; command: string; icon: typeof Move }[] = [
  { mode: 'move', command: 'tool.move', icon: Move },
  { mode: 'rotate', command: 'tool.rotate', icon: Rotate3d },
  { mode: 'scale', command: 'tool.scale', icon: Scaling },
  { mode: 'edge', command: 'tool.edge', icon: Spline },
];

/** Whether scale and edge are available for the primary selection. */
export function paletteDisabled(
  primary: { isShapeEditable(): boolean; isEdgeCutEditable(): boolean } | null,
  selectedCount: number,
): { scale: boolean; edge: boolean } {
  if (!primary) return { scale: false, edge: false };
  const shape = primary.isShapeEditable();
  return { scale: !shape, edge: !shape || !primary.isEdgeCutEditable() || selectedCount > 1 };
}

export function TransformToolPalette() {
  const { t } = useLanguage();
  const mode = useAppMode();
  const tool = useToolMode();
  const primaryId = useStore(editorStore, (s) => selectPrimaryId(s));
  const selectedCount = useStore(editorStore, (s) => s.selectedObjectIds.length);
  const primary = useStore(objectStore, (s) => (primaryId === null ? null : (s.objects.find((m) => m.id === primaryId) ?? null)));
  const panelTab = useStore(leftPanelStore, (s) => s.activeTab);
  const panelMode = useStore(leftPanelStore, (s) => s.mode);
  useShortcutOverrides();
  const motion = mode === 'movable';
  const disabled = paletteDisabled(primary, selectedCount);
  const dimmed = !motion && panelMode === 'expanded' && (panelTab === 'paint' || panelTab === 'standard');
  const tools = motion ? TOOLS.slice(0, 2) : TOOLS;
  return (
    <div
      className={`vs-transform-palette${dimmed ? ' vs-transform-palette--dimmed' : ''}`}
      role="group"
      aria-label={t('toolbar.group.operation')}
      id="transform-tool-palette"
    >
      {tools.map(({ mode: value, command, icon: Icon }) => (
        <ToolButton
          key={value}
          icon={<Icon size={16} />}
          label={t(`toolbar.tool.${value}`)}
          // the key comes from the registry, so a reassigned key shows at once
          tooltip={tooltipWithShortcut(t(`toolbar.tool.${value}Tip`), command)}
          active={tool === value}
          disabled={value === 'scale' ? disabled.scale : value === 'edge' ? disabled.edge : false}
          onClick={() => void runCommand(command)}
        />
      ))}
    </div>
  );
}
