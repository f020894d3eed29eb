// Edits the standards of one set: its groups by category on the left, the selected group's shared
// values or the selected size on the right. The store changes at once; the set's file is written
// through the save queue, which the editor flushes when it goes away.
import { useEffect, useState } from 'react';
import { useStore } from 'zustand';
import { Button, IconButton } from '../foundation/Button';
import { confirmDialog } from '../foundation/confirmDialog';
import { useLanguage } from '../foundation/i18nContext';
import { Modal } from '../foundation/Modal';
import { settingsStore } from '../foundation/settingsStore';
import { Tooltip } from '../foundation/Tooltip';
import { resolveLengthUnit } from '../foundation/units';
import type { OpenAddress } from './PriceLookupButton';
import {
  addGroup,
  addSize,
  applyGroupChange,
  applyGroupWeight,
  applySizeChange,
  defaultEditorContext,
  deleteSizes,
  duplicateSize,
  type StandardEditorContext,
} from './standardEditorActions';
import {
  EDITOR_TABS,
  groupDraftOf,
  groupKeyOf,
  groupsOfCategory,
  mmTriple,
  reuseGroups,
  sizesOfGroup,
  type EditorCategory,
  type GroupDraft,
  type GroupProblem,
  type StandardGroup,
} from './standardEditorModel';
import { StandardGroupForm } from './StandardGroupForm';
import { StandardGroupList, type EditorSelection } from './StandardGroupList';
import { StandardSizeForm } from './StandardSizeForm';
import type { Standard, StandardSet } from './standardTypes';
import { CATEGORY_OF_TARGET } from './standardTypes';
import './standardEditor.css';

export interface StandardEditorModalProps {
  open: boolean;
  onClose: () => void;
  /** The set to edit; the active set when absent. */
  initialSetId?: string;
  /** Opens a price search page; tests pass their own. */
  openAddress?: OpenAddress | null;
  /** The store and save queue; the program's own unless a test gives others. */
  context?: StandardEditorContext;
}

interface EditorState {
  setId: string;
  tab: EditorCategory;
  selection: EditorSelection;
  groupDraft: GroupDraft | null;
  groupProblem: GroupProblem;
  sizeCopy: Standard | null;
  sizeMessages: string[];
  expandedKey: string | null;
}

const freshState = (setId: string): EditorState => ({
  setId,
  tab: 'lumber',
  selection: null,
  groupDraft: null,
  groupProblem: null,
  sizeCopy: null,
  sizeMessages: [],
  expandedKey: null,
});

const cleared = (state: EditorState): EditorState => ({ ...state, selection: null, groupDraft: null, groupProblem: null, sizeCopy: null, sizeMessages: [] });

export function StandardEditorModal({ open, onClose, initialSetId, openAddress, context = defaultEditorContext }: StandardEditorModalProps) {
  const { t, language } = useLanguage();
  const { store, queue } = context;
  const activeSetId = useStore(store, (s) => s.activeSetId);
  const requestedSetId = initialSetId ?? activeSetId;
  const [state, setState] = useState<EditorState>(() => freshState(requestedSetId));
  // every opening, and a change of the requested set, starts afresh
  const [opened, setOpened] = useState<{ open: boolean; setId: string }>({ open, setId: requestedSetId });
  if (opened.open !== open || (open && opened.setId !== requestedSetId)) {
    setOpened({ open, setId: requestedSetId });
    if (open && !opened.open) setState(freshState(requestedSetId));
    // another set while open keeps the tab
    else if (open) setState((s) => ({ ...cleared(s), setId: requestedSetId, expandedKey: null }));
  }

  const set: StandardSet | undefined = useStore(store, (s) => s.sets.find((x) => x.id === state.setId));
  const lengthUnit = resolveLengthUnit(useStore(settingsStore, (s) => s.lengthUnit), language);
  // unchanged groups keep their objects, so only the edited group's row renders again
  const [grouped, setGrouped] = useState<{ set: StandardSet | undefined; tab: EditorCategory; groups: StandardGroup[] }>(() => ({
    set,
    tab: state.tab,
    groups: groupsOfCategory(set, state.tab),
  }));
  let groups = grouped.groups;
  if (grouped.set !== set || grouped.tab !== state.tab) {
    groups = reuseGroups(grouped.groups, groupsOfCategory(set, state.tab));
    setGrouped({ set, tab: state.tab, groups });
  }
  const editable = set?.editable === true;
  const region = set?.region ?? 'ja-JP';

  // Leaving the editor writes its pending change now instead of dropping or delaying it.
  const editedSetId = state.setId;
  useEffect(() => () => void queue.flush(editedSetId), [queue, editedSetId]);

  const selectGroup = (group: StandardGroup) =>
    setState((s) => ({ ...cleared(s), selection: { kind: 'group', key: group.key }, groupDraft: groupDraftOf(group), expandedKey: group.key }));

  const selectSize = (size: Standard) =>
    setState((s) => ({ ...cleared(s), selection: { kind: 'size', id: size.id }, sizeCopy: structuredClone(size) }));

  const selectStandardById = (id: string, expand: boolean) => {
    const standard = store.getState().getStandard(state.setId, id);
    if (!standard) return;
    const key = groupKeyOf(standard.targetType, standard.name);
    setState((s) => ({
      ...cleared(s),
      tab: CATEGORY_OF_TARGET[standard.targetType] as EditorCategory,
      selection: { kind: 'size', id },
      sizeCopy: structuredClone(standard),
      expandedKey: expand ? key : s.expandedKey,
    }));
  };

  const changeGroup = (draft: GroupDraft) => {
    const result = applyGroupChange(context, state.setId, draft);
    setState((s) => ({
      ...s,
      groupDraft: { ...draft, key: result.key },
      groupProblem: result.problem,
      selection: { kind: 'group', key: result.key },
      expandedKey: s.expandedKey === draft.key ? result.key : s.expandedKey,
    }));
  };

  const changeSize = (copy: Standard) => {
    const messages = applySizeChange(context, state.setId, copy);
    setState((s) => ({ ...s, sizeCopy: copy, sizeMessages: messages }));
  };

  const changeWeight = (copy: Standard, grams: number) => {
    applyGroupWeight(context, state.setId, copy, grams);
    const stored = store.getState().getStandard(state.setId, copy.id);
    setState((s) => {
      if (!s.sizeCopy) return s;
      const next = { ...s.sizeCopy };
      if (stored?.specificGravity === undefined) delete next.specificGravity;
      else next.specificGravity = stored.specificGravity;
      return { ...s, sizeCopy: next };
    });
  };

  const onAddGroup = (targetType: Standard['targetType']) => {
    const added = addGroup(context, state.setId, targetType);
    if (!added) return;
    const key = groupKeyOf(added.targetType, added.name);
    setState((s) => ({
      ...cleared(s),
      tab: CATEGORY_OF_TARGET[added.targetType] as EditorCategory,
      selection: { kind: 'group', key },
      groupDraft: groupDraftOf({ key, targetType: added.targetType, name: added.name, sizes: [added] }),
      expandedKey: key,
    }));
  };

  const onAddSize = (group: StandardGroup) => {
    const added = addSize(context, state.setId, group);
    if (added) selectStandardById(added.id, true);
  };

  const onDuplicate = () => {
    if (state.selection?.kind !== 'size') return;
    const id = duplicateSize(context, state.setId, state.selection.id);
    if (id) selectStandardById(id, true);
  };

  const confirmDelete = async (kind: 'group' | 'size', label: string, ids: string[]) => {
    const yes = await confirmDialog({
      title: t(kind === 'group' ? 'catalog.editorDeleteGroupTitle' : 'catalog.editorDeleteSizeTitle'),
      message: (
        <>
          {t('catalog.editorDeleteMessageTpl', { label })}
          {kind === 'group' && (
            <>
              <br />
              {t('catalog.editorDeleteGroupNote')}
            </>
          )}
        </>
      ),
      confirmLabel: t('catalog.editorDeleteConfirm'),
      cancelLabel: t('catalog.editorDeleteCancel'),
    });
    if (!yes) return;
    deleteSizes(context, state.setId, ids);
    setState((s) => {
      const sel = s.selection;
      const hit =
        sel !== null &&
        ((sel.kind === 'size' && ids.includes(sel.id)) || (sel.kind === 'group' && sizesOfGroup(store.getState().sets.find((x) => x.id === s.setId), sel.key).length === 0));
      return hit ? cleared(s) : s;
    });
  };

  const deleteGroup = (group: StandardGroup) => {
    const name = group.name === '' ? t('catalog.editorGroupNameUnset') : group.name;
    void confirmDelete(
      'group',
      t('catalog.editorGroupDeleteLabelTpl', { name, count: group.sizes.length }),
      group.sizes.map((s) => s.id),
    );
  };

  const deleteSizeFromList = (group: StandardGroup, size: Standard, sizeText: string) =>
    void confirmDelete('size', `${group.name} / ${sizeText}`, [size.id]);

  const deleteSizeFromForm = (size: Standard) =>
    void confirmDelete('size', `${size.name} / ${t('catalog.editorSizeDeleteLabelTpl', { size: mmTriple(size.size) })}`, [size.id]);

  const selection = state.selection;
  const selectedGroup = selection?.kind === 'group' ? groups.find((g) => g.key === selection.key) : undefined;
  const selectedSize = selection?.kind === 'size' ? set?.standards.find((s) => s.id === selection.id) : undefined;
  const groupGravity = selectedSize ? sizesOfGroup(set, groupKeyOf(selectedSize.targetType, selectedSize.name))[0]?.specificGravity : undefined;
  const tab = EDITOR_TABS.find((x) => x.category === state.tab) ?? EDITOR_TABS[0];

  const title = (
    <>
      {t('catalog.editorWindowTitle')} / {set?.name ?? ''}
      {set && !editable && ` (${t('catalog.editorPresetReadOnly')})`}
    </>
  );

  return (
    <Modal open={open} onClose={onClose} size="wide" className="std-editor" title={title}>
      {set && !editable && (
        <div className="std-editor__banner" role="note">
          {t('catalog.editorPresetReadOnlyLine1')} {t('catalog.editorPresetReadOnlyLine2')}
        </div>
      )}
      <div className="std-editor__panes">
        <div className="std-editor__left">
          <div className="std-editor__tabs" role="tablist">
            {EDITOR_TABS.map((x) => (
              <button
                key={x.category}
                type="button"
                role="tab"
                aria-selected={x.category === state.tab}
                className={`std-editor__tab${x.category === state.tab ? ' std-editor__tab--active' : ''}`}
                onClick={() => setState((s) => (s.tab === x.category ? s : { ...cleared(s), tab: x.category }))}
              >
                {t(x.labelKey)}
              </button>
            ))}
          </div>
          <div className="std-editor__list">
            {groups.length === 0 ? (
              <div className="std-editor__empty">
                <div>{t('catalog.editorNoGroupsInCategory')}</div>
                {editable && <div>{t('catalog.editorNoGroupsStartHint')}</div>}
              </div>
            ) : (
              <StandardGroupList
                groups={groups}
                expandedKey={state.expandedKey}
                selection={state.selection}
                editable={editable}
                region={region}
                unit={lengthUnit}
                onSelectGroup={selectGroup}
                onSelectSize={selectSize}
                onDeleteGroup={deleteGroup}
                onDeleteSize={deleteSizeFromList}
                onAddSize={onAddSize}
              />
            )}
          </div>
          <div className="std-editor__left-footer">
            <span className="std-editor__count">{t('catalog.editorGroupCountTpl', { count: groups.length })}</span>
            <Tooltip content={t('catalog.editorDuplicateSelectedTip')}>
              <span>
                <Button size="sm" aria-label={t('catalog.editorDuplicateSelectedTip')} disabled={!editable || state.selection?.kind !== 'size'} onClick={onDuplicate}>
                  {t('catalog.editorDuplicateSizeBtn')}
                </Button>
              </span>
            </Tooltip>
          </div>
          {editable && (
            <div className="std-editor__adds">
              {tab.adds.map((add) => (
                <Button key={add.targetType} size="sm" data-add={add.targetType} onClick={() => onAddGroup(add.targetType)}>
                  + {t(add.labelKey)}
                </Button>
              ))}
            </div>
          )}
        </div>
        <div className="std-editor__right">
          {state.selection === null && (
            <div className="std-editor__hints">
              <p>{t('catalog.editorRightHintLine1')}</p>
              <p>{t('catalog.editorRightHintLine2')}</p>
              <p>{t('catalog.editorRightHintLine3')}</p>
            </div>
          )}
          {selectedGroup && state.groupDraft && (
            <>
              <div className="std-editor__header">
                <span className="std-editor__header-title">{t('catalog.editorGroupHeader')}</span>
                {editable && (
                  <Tooltip content={t('catalog.editorGroupDeleteTip')}>
                    <span>
                      <IconButton size="sm" aria-label={t('catalog.editorGroupDeleteTip')} onClick={() => deleteGroup(selectedGroup)}>
                        ×
                      </IconButton>
                    </span>
                  </Tooltip>
                )}
              </div>
              <StandardGroupForm draft={state.groupDraft} problem={state.groupProblem} readOnly={!editable} onChange={changeGroup} />
            </>
          )}
          {selectedSize && state.sizeCopy && (
            <>
              <div className="std-editor__header">
                <span className="std-editor__header-title">{t('catalog.editorSizeHeader')}</span>
                <span className="std-editor__header-name">{selectedSize.name}</span>
                {editable && (
                  <Tooltip content={t('catalog.editorSizeDeleteTip')}>
                    <span>
                      <IconButton size="sm" aria-label={t('catalog.editorSizeDeleteTip')} onClick={() => deleteSizeFromForm(selectedSize)}>
                        ×
                      </IconButton>
                    </span>
                  </Tooltip>
                )}
              </div>
              <StandardSizeForm
                copy={state.sizeCopy}
                groupGravity={groupGravity}
                messages={state.sizeMessages}
                readOnly={!editable}
                region={region}
                openAddress={openAddress}
                onChange={changeSize}
                onWeight={(grams) => changeWeight(state.sizeCopy ?? selectedSize, grams)}
              />
            </>
          )}
        </div>
      </div>
    </Modal>
  );
}
