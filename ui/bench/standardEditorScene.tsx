// The standard editor benchmark's set and measurements, shared by the Node benchmark
// (catalog/standardEditor.bench.tsx, happy-dom) and the Chromium page (standardEditor.tsx): a
// 5,000-standard set of 1,000 lumber groups of 5 sizes; opening the editor, one size edit
// re-rendered, and the set written through its save queue, each beside its peer.
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { applySizeChange, type StandardEditorContext } from '../catalog/standardEditorActions';
import { groupsOfCategory } from '../catalog/standardEditorModel';
import { StandardEditorModal } from '../catalog/StandardEditorModal';
import { saveUserSet } from '../catalog/standardPersistence';
import { createStandardSaveQueue } from '../catalog/standardSaveQueue';
import { serializeStandardSet } from '../catalog/standardSetFile';
import { createStandardSetStore } from '../catalog/standardSetStore';
import type { Standard, StandardSet } from '../catalog/standardTypes';

export const STANDARD_COUNT = 5_000;
export const OPEN_MS = 200;
export const EDIT_MS = 50;
export const SAVE_MS = 100;

export function bigStandardSet(): StandardSet {
  const standards: Standard[] = [];
  for (let g = 0; g < STANDARD_COUNT / 5; g++) {
    for (let s = 0; s < 5; s++) {
      standards.push({
        id: `user.lumber.lumber.g${g}s${s}`,
        name: `Group ${g}`,
        category: 'lumber',
        targetType: 'lumber',
        size: { x: 0.038, y: 0.089, z: 0.91 * (s + 1) },
        specificGravity: 0.5,
        unitPrice: 100 * (s + 1),
        brandName: 'Brand',
      });
    }
  }
  return { id: 'user.big', name: 'Big', version: '4.0', editable: true, region: 'ja-JP', standards };
}

function editorContext(): StandardEditorContext {
  const store = createStandardSetStore();
  store.getState().addSet(bigStandardSet());
  const queue = createStandardSaveQueue({
    read: (id) => store.getState().sets.find((s) => s.id === id),
    write: saveUserSet,
    onFailure: (_kind, _set, error) => {
      throw error;
    },
  });
  return { store, queue };
}

export interface StandardEditorFigures {
  lines: string[];
  faults: string[];
}

const median = (samples: number[]) => [...samples].sort((a, b) => a - b)[Math.floor(samples.length / 2)];
const layout = () => void document.body.getBoundingClientRect();

function time(samples: number[], work: () => void): void {
  const t0 = performance.now();
  work();
  samples.push(performance.now() - t0);
}

/** Runs each step `runs` times; the page is laid out inside each timing. */
export async function measureStandardEditor(where: string, runs = 7): Promise<StandardEditorFigures> {
  const group: number[] = [];
  const open: number[] = [];
  const edit: number[] = [];
  const text: number[] = [];
  const save: number[] = [];
  const set = bigStandardSet();
  for (let i = 0; i < runs; i++) {
    time(group, () => void groupsOfCategory(set, 'lumber'));
    time(text, () => void serializeStandardSet(set, true));

    const ctx = editorContext();
    const container = document.createElement('div');
    document.body.appendChild(container);
    const root = createRoot(container);
    time(open, () => {
      flushSync(() => root.render(<StandardEditorModal open onClose={() => {}} initialSetId="user.big" context={ctx} />));
      layout();
    });
    flushSync(() => (document.querySelector('.std-editor__row--group') as HTMLElement).click());
    flushSync(() => (document.querySelector('.std-editor__row--size') as HTMLElement).click());
    const original = ctx.store.getState().getStandard('user.big', 'user.lumber.lumber.g0s0')!;
    time(edit, () => {
      flushSync(() => void applySizeChange(ctx, 'user.big', { ...original, unitPrice: 1000 + i }));
      layout();
    });
    const t0 = performance.now();
    await ctx.queue.saveNow('user.big');
    save.push(performance.now() - t0);
    root.unmount();
    container.remove();
  }
  const lines = [
    `standard editor (${where}, ${STANDARD_COUNT} standards in ${STANDARD_COUNT / 5} groups, median of ${runs}):`,
    `  open ${median(open).toFixed(1)} ms (limit ${OPEN_MS}; ${(median(open) / median(group)).toFixed(0)}x grouping the set alone, ` +
      `bound by rendering and laying out the ${STANDARD_COUNT / 5} group rows)`,
    `  edit ${median(edit).toFixed(1)} ms (limit ${EDIT_MS}; only the edited group's row and the form render again, ` +
      `bound by the store copy and regrouping of the set)`,
    `  save ${median(save).toFixed(1)} ms (limit ${SAVE_MS}; ${(median(save) / median(text)).toFixed(1)}x the file text alone, bound by the JSON text)`,
  ];
  const faults: string[] = [];
  if (median(open) > OPEN_MS) faults.push(`open ${median(open).toFixed(1)} ms`);
  if (median(edit) > EDIT_MS) faults.push(`edit ${median(edit).toFixed(1)} ms`);
  if (median(save) > SAVE_MS) faults.push(`save ${median(save).toFixed(1)} ms`);
  return { lines, faults };
}
