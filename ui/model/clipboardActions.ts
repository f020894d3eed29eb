import { t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import { playSfx } from '../foundation/sfx';
import { decodeClipboardObjects, encodeClipboardObjects } from './clipboardCipher';
import { readClipboardText, writeClipboardText } from './clipboardIO';
import { instantiateModel, selectedPlainsOf, type DocumentAccess } from './documentAccess';
import { editorStore } from './editorStore';
import { layerStore } from './layerStore';
import { newObjectId } from './records';
import type { ObjectPlain } from './types';
import type { AnyModel } from './models';

// Cut and paste change the document they are given by the object store that runs them.

/** Fresh ids, no display numbers, the given folder and group ids counted on from the largest among `objects`. */
export function copiesOfPlains(
  objects: readonly AnyModel[],
  plains: readonly ObjectPlain[],
  layerId: number,
  extra: Partial<ObjectPlain> = {},
): ObjectPlain[] {
  let maxGroup = 0;
  for (const m of objects) if (m.groupId > maxGroup) maxGroup = m.groupId;
  const groups = new Map<number, number>();
  return plains.map((plain) => {
    let groupId = 0;
    if (plain.groupId !== 0) {
      if (!groups.has(plain.groupId)) groups.set(plain.groupId, maxGroup + groups.size + 1);
      groupId = groups.get(plain.groupId) as number;
    }
    const copy = { ...plain, ...extra, id: newObjectId(), layerId, groupId } as ObjectPlain & { displayId?: number };
    delete copy.displayId;
    return copy;
  });
}

async function writeSelection(objects: readonly AnyModel[], failureLog: string): Promise<ObjectPlain[] | null> {
  const plains = selectedPlainsOf(objects);
  if (plains.length === 0) {
    notify(t('notify.noSelection'), { severity: 'warning', duration: 1500 });
    return null;
  }
  try {
    await writeClipboardText(await encodeClipboardObjects(plains));
  } catch (error) {
    console.error(failureLog, error);
    notify(t('notify.clipboardWriteFailed'), { severity: 'error', duration: 2000 });
    return null;
  }
  return plains;
}

export async function copySelected(doc: DocumentAccess): Promise<boolean> {
  const plains = await writeSelection(doc.objects(), 'clipboard copy failed');
  if (!plains) return false;
  editorStore.getState().clearSelection();
  playSfx('pokon');
  notify(t('notify.copiedCount', { count: plains.length }), { severity: 'success', duration: 1500 });
  return true;
}

export async function cutSelected(doc: DocumentAccess): Promise<boolean> {
  const plains = await writeSelection(doc.objects(), 'clipboard cut failed');
  if (!plains) return false;
  doc.saveSnapshot();
  doc.removeObjectsByIdsNoHistory(plains.map((p) => p.id));
  editorStore.getState().clearSelection();
  playSfx('poi');
  notify(t('notify.cutCount', { count: plains.length }), { severity: 'success', duration: 1500 });
  doc.commitPendingSnapshot();
  return true;
}

export async function paste(doc: DocumentAccess): Promise<boolean> {
  let text: string;
  try {
    text = await readClipboardText();
  } catch (error) {
    console.error('clipboard read failed', error);
    notify(t('notify.clipboardReadFailed'), { severity: 'error', duration: 2000 });
    return false;
  }
  const pasted = await decodeClipboardObjects(text);
  if (!pasted || pasted.length === 0) {
    notify(t('notify.clipboardEmpty'), { severity: 'warning', duration: 1500 });
    return false;
  }
  doc.saveSnapshot();
  const layerId = layerStore.getState().activeLayerId;
  const added: AnyModel[] = [];
  for (const plain of copiesOfPlains(doc.objects(), pasted, layerId)) {
    const model = instantiateModel(plain);
    if (model) added.push(model);
  }
  doc.setObjects([...doc.objects(), ...added]);
  layerStore.getState().requestExpand(layerId);
  const editor = editorStore.getState();
  editor.selectObjects(added.map((m) => m.id));
  editor.setToolMode('move');
  playSfx('pop');
  notify(t('notify.pastedCount', { count: added.length }), { severity: 'success', duration: 1500 });
  doc.commitPendingSnapshot();
  return added.length > 0;
}
