import { t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import { playSfx } from '../foundation/sfx';
import { decodeClipboardObjects, encodeClipboardObjects } from './clipboardCipher';
import { readClipboardText, writeClipboardText } from './clipboardIO';
import { editorStore } from './editorStore';
import { layerStore } from './layerStore';
import { instantiateModel, objectStore, selectedPlainsPrimaryFirst } from './objectStore';
import { newObjectId } from './records';
import { addMeshFor, getSceneSink } from './sceneSink';
import type { ObjectPlain } from './types';
import type { AnyModel } from './models';

/** Fresh ids, no display numbers, the given folder and group ids counted on from the document's largest. */
export function copiesOfPlains(plains: readonly ObjectPlain[], layerId: number, extra: Partial<ObjectPlain> = {}): ObjectPlain[] {
  let maxGroup = 0;
  for (const m of objectStore.getState().objects) if (m.groupId > maxGroup) maxGroup = m.groupId;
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

async function writeSelection(failureLog: string): Promise<ObjectPlain[] | null> {
  const plains = selectedPlainsPrimaryFirst();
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

export async function copySelected(): Promise<boolean> {
  const plains = await writeSelection('clipboard copy failed');
  if (!plains) return false;
  editorStore.getState().clearSelection();
  playSfx('pokon');
  notify(t('notify.copiedCount', { count: plains.length }), { severity: 'success', duration: 1500 });
  return true;
}

export async function cutSelected(): Promise<boolean> {
  const plains = await writeSelection('clipboard cut failed');
  if (!plains) return false;
  const store = objectStore.getState();
  store.saveSnapshot();
  store.removeObjectsByIdsNoHistory(plains.map((p) => p.id));
  editorStore.getState().clearSelection();
  playSfx('poi');
  notify(t('notify.cutCount', { count: plains.length }), { severity: 'success', duration: 1500 });
  store.commitPendingSnapshot();
  return true;
}

export async function paste(): Promise<boolean> {
  let text: string;
  try {
    text = await readClipboardText();
  } catch (error) {
    console.error('clipboard read failed', error);
    notify(t('notify.clipboardReadFailed'), { severity: 'error', duration: 2000 });
    return false;
  }
  const objects = await decodeClipboardObjects(text);
  if (!objects || objects.length === 0) {
    notify(t('notify.clipboardEmpty'), { severity: 'warning', duration: 1500 });
    return false;
  }
  const store = objectStore.getState();
  store.saveSnapshot();
  const layerId = layerStore.getState().activeLayerId;
  const added: AnyModel[] = [];
  for (const plain of copiesOfPlains(objects, layerId)) {
    const model = instantiateModel(plain);
    if (!model) continue;
    addMeshFor(model);
    added.push(model);
  }
  objectStore.setState({ objects: [...objectStore.getState().objects, ...added] });
  layerStore.getState().requestExpand(layerId);
  const editor = editorStore.getState();
  editor.selectObjects(added.map((m) => m.id));
  editor.setToolMode('move');
  getSceneSink()?.updateTransformMode();
  playSfx('pop');
  notify(t('notify.pastedCount', { count: added.length }), { severity: 'success', duration: 1500 });
  store.commitPendingSnapshot();
  return added.length > 0;
}
