// Cross-section sketches of the size form (not to scale): tube, corrugated sheet, steel section,
// each with its dimension lines and values in millimetres.
import { useId, type ReactNode } from 'react';
import { useLanguage } from '../foundation/i18nContext';
import { mmText } from './standardEditorModel';
import type { Standard } from './standardTypes';

const W = 260;
const H = 160;

function DimLine({ x1, y1, x2, y2, label, lx, ly, marker }: { x1: number; y1: number; x2: number; y2: number; label: string; lx: number; ly: number; marker: string }) {
  return (
    <g>
      <line x1={x1} y1={y1} x2={x2} y2={y2} stroke="currentColor" strokeWidth={1} markerStart={`url(#${marker})`} markerEnd={`url(#${marker})`} />
      <text x={lx} y={ly} fontSize={11} fill="currentColor" textAnchor="middle">
        {label}
      </text>
    </g>
  );
}

function Frame({ title, children }: { title: string; children: (marker: string) => ReactNode }) {
  const marker = `std-sketch-arrow-${useId().replace(/:/g, '')}`;
  return (
    <svg className="std-editor__sketch" viewBox={`0 0 ${W} ${H}`} width={W} height={H} role="img" aria-label={title}>
      <title>{title}</title>
      <defs>
        <marker id={marker} viewBox="0 0 10 10" refX={5} refY={5} markerWidth={6} markerHeight={6} orient="auto-start-reverse">
          <path d="M0,0 L10,5 L0,10 z" fill="currentColor" />
        </marker>
      </defs>
      {children(marker)}
    </svg>
  );
}

function TubeSketch({ standard }: { standard: Standard }) {
  const { t } = useLanguage();
  const cx = 110;
  const cy = 80;
  return (
    <Frame title={t('catalog.diagramTubeAria')}>
      {(m) => (
        <>
          <path
            d={`M${cx - 50},${cy} a50,50 0 1,0 100,0 a50,50 0 1,0 -100,0 M${cx - 38},${cy} a38,38 0 1,0 76,0 a38,38 0 1,0 -76,0`}
            fill="currentColor"
            fillOpacity={0.15}
            fillRule="evenodd"
            stroke="currentColor"
          />
          <DimLine x1={cx - 50} y1={cy + 62} x2={cx + 50} y2={cy + 62} marker={m} lx={cx} ly={cy + 76} label={`${t('catalog.diagramOuterDiameter')} ${mmText(standard.size.x)}`} />
          <DimLine x1={cx + 38} y1={cy} x2={cx + 50} y2={cy} marker={m} lx={cx + 100} ly={cy + 4} label={`${t('catalog.diagramThickness')} ${mmText(standard.tubeThickness)}`} />
        </>
      )}
    </Frame>
  );
}

function wavePath(subType: Standard['waveSubType'], left: number, top: number): string {
  const width = 180;
  if (subType === 'trapezoidal') {
    const rib = width / 4;
    const parts: string[] = [`M${left},${top + 14}`];
    for (let i = 0; i < 4; i++) {
      const x = left + i * rib;
      parts.push(`L${x + rib * 0.25},${top + 14}`, `L${x + rib * 0.4},${top - 14}`, `L${x + rib * 0.6},${top - 14}`, `L${x + rib * 0.75},${top + 14}`, `L${x + rib},${top + 14}`);
    }
    return parts.join(' ');
  }
  const [periods, amplitude] = subType === 'sineLarge' ? [4, 14] : [6, 9];
  const segments = 80;
  const points: string[] = [];
  for (let i = 0; i <= segments; i++) {
    const x = left + (width * i) / segments;
    const y = top - amplitude * Math.sin((2 * Math.PI * periods * i) / segments);
    points.push(`${i === 0 ? 'M' : 'L'}${x.toFixed(2)},${y.toFixed(2)}`);
  }
  return points.join(' ');
}

function WaveSketch({ standard }: { standard: Standard }) {
  const { t } = useLanguage();
  const left = 40;
  const top = 70;
  return (
    <Frame title={t('catalog.diagramWaveAria')}>
      {(m) => (
        <>
          <path d={wavePath(standard.waveSubType, left, top)} fill="none" stroke="currentColor" strokeWidth={4} />
          <DimLine x1={left} y1={top + 40} x2={left + 180} y2={top + 40} marker={m} lx={left + 90} ly={top + 56} label={`${t('catalog.diagramWidth')} ${mmText(standard.size.x)}`} />
          <DimLine x1={left - 12} y1={top - 2} x2={left - 12} y2={top + 2} marker={m} lx={left + 90} ly={top - 30} label={`${t('catalog.diagramThicknessThin')} ${mmText(standard.waveThickness)}`} />
        </>
      )}
    </Frame>
  );
}

/** The outline of a steel section in an 80 × 80 box at (l, t) with walls 10 thick. */
export function steelOutline(shape: Standard['steelShape'], l: number, t: number): string {
  const s = 80;
  const w = 10;
  const r = l + s;
  const b = t + s;
  const poly = (points: [number, number][]) => `M${points.map(([x, y]) => `${x},${y}`).join(' L')} Z`;
  switch (shape) {
    case 'flatBar':
      return poly([[l, b - w], [r, b - w], [r, b], [l, b]]);
    case 'squareTube':
      return `${poly([[l, t], [r, t], [r, b], [l, b]])} ${poly([[l + w, t + w], [l + w, b - w], [r - w, b - w], [r - w, t + w]])}`;
    case 'channel':
      return poly([[l, t], [r, t], [r, t + w], [l + w, t + w], [l + w, b - w], [r, b - w], [r, b], [l, b]]);
    case 'hBeam':
      return poly([
        [l, t], [r, t], [r, t + w], [l + s / 2 + w / 2, t + w], [l + s / 2 + w / 2, b - w], [r, b - w], [r, b], [l, b], [l, b - w],
        [l + s / 2 - w / 2, b - w], [l + s / 2 - w / 2, t + w], [l, t + w],
      ]);
    case 'cBeam': {
      const lip = 22;
      return poly([
        [l, t], [r, t], [r, t + lip], [r - w, t + lip], [r - w, t + w], [l + w, t + w], [l + w, b - w], [r - w, b - w], [r - w, b - lip],
        [r, b - lip], [r, b], [l, b],
      ]);
    }
    case 'tBeam':
      return poly([[l, t], [r, t], [r, t + w], [l + s / 2 + w / 2, t + w], [l + s / 2 + w / 2, b], [l + s / 2 - w / 2, b], [l + s / 2 - w / 2, t + w], [l, t + w]]);
    default:
      return poly([[l, t], [l + w, t], [l + w, b - w], [r, b - w], [r, b], [l, b]]);
  }
}

function SteelSketch({ standard }: { standard: Standard }) {
  const { t } = useLanguage();
  const l = 90;
  const top = 30;
  const flat = standard.steelShape === 'flatBar';
  return (
    <Frame title={t('catalog.diagramSteelAria')}>
      {(m) => (
        <>
          <path d={steelOutline(standard.steelShape, l, top)} fill="currentColor" fillOpacity={0.15} fillRule="evenodd" stroke="currentColor" />
          {!flat && (
            <DimLine x1={l - 14} y1={top} x2={l - 14} y2={top + 80} marker={m} lx={l - 50} ly={top + 44} label={`${t('catalog.diagramHeight')} ${mmText(standard.size.y)}`} />
          )}
          <DimLine x1={l} y1={top + 94} x2={l + 80} y2={top + 94} marker={m} lx={l + 40} ly={top + 116} label={`${t('catalog.diagramWidth')} ${mmText(standard.size.x)}`} />
          <DimLine x1={l + 92} y1={top + 70} x2={l + 92} y2={top + 80} marker={m} lx={l + 130} ly={top + 60} label={`${t('catalog.diagramThickness')} ${mmText(standard.steelThickness)}`} />
        </>
      )}
    </Frame>
  );
}

/** The sketch of a size, or nothing for target types without one. */
export function StandardSectionSketch({ standard }: { standard: Standard }) {
  switch (standard.targetType) {
    case 'tube':
      return <TubeSketch standard={standard} />;
    case 'waveBoard':
      return <WaveSketch standard={standard} />;
    case 'steelProfile':
      return <SteelSketch standard={standard} />;
    default:
      return null;
  }
}
