// The left pane of the standard editor: the groups of a category, a group's sizes when it is
// expanded, and the delete buttons of both.
import { memo } from 'react';
import { useLanguage } from '../foundation/i18nContext';
import type { UnitSystem } from '../foundation/units';
import { formatPrice, sizeListText, type StandardGroup } from './standardEditorModel';
import type { Standard } from './standardTypes';

export type EditorSelection = { kind: 'group'; key: string } | { kind: 'size'; id: string } | null;

export interface StandardGroupListProps {
  groups: StandardGroup[];
  expandedKey: string | null;
  selection: EditorSelection;
  editable: boolean;
  region: string;
  unit: UnitSystem;
  onSelectGroup(group: StandardGroup): void;
  onSelectSize(size: Standard): void;
  onDeleteGroup(group: StandardGroup): void;
  onDeleteSize(group: StandardGroup, size: Standard, sizeText: string): void;
  onAddSize(group: StandardGroup): void;
}

export const StandardGroupList = memo(function StandardGroupList(props: StandardGroupListProps) {
  const { groups, expandedKey, selection, editable, region, unit } = props;
  const { t } = useLanguage();
  return (
    <ul className="std-editor__groups">
      {groups.map((group) => {
        const expanded = group.key === expandedKey;
        const selected = selection?.kind === 'group' && selection.key === group.key;
        const name = group.name === '' ? t('catalog.editorGroupNameUnset') : group.name;
        return (
          <li key={group.key} className="std-editor__group" data-group-key={group.key}>
            <div
              className={`std-editor__row std-editor__row--group${selected ? ' std-editor__row--selected' : ''}`}
              role="button"
              tabIndex={0}
              aria-expanded={expanded}
              onClick={() => props.onSelectGroup(group)}
              onKeyDown={(e) => {
                if (e.key === 'Enter' || e.key === ' ') {
                  e.preventDefault();
                  props.onSelectGroup(group);
                }
              }}
            >
              <span className="std-editor__caret" aria-hidden>
                {expanded ? '▾' : '▸'}
              </span>
              <span className="std-editor__name">{name}</span>
              <span className="std-editor__count">{t('catalog.editorSizeCountTpl', { count: group.sizes.length })}</span>
              {editable && (
                <button
                  type="button"
                  className="std-editor__delete"
                  title={t('catalog.editorGroupDeleteTipTpl', { name })}
                  aria-label={t('catalog.editorGroupDeleteTipTpl', { name })}
                  onClick={(e) => {
                    e.stopPropagation();
                    props.onDeleteGroup(group);
                  }}
                >
                  ×
                </button>
              )}
            </div>
            {expanded && (
              <ul className="std-editor__sizes">
                {group.sizes.map((size) => {
                  const text = sizeListText(size, unit);
                  const sizeSelected = selection?.kind === 'size' && selection.id === size.id;
                  return (
                    <li
                      key={size.id}
                      className={`std-editor__row std-editor__row--size${sizeSelected ? ' std-editor__row--selected' : ''}`}
                      data-standard-id={size.id}
                      role="button"
                      tabIndex={0}
                      onClick={() => props.onSelectSize(size)}
                      onKeyDown={(e) => {
                        if (e.key === 'Enter' || e.key === ' ') {
                          e.preventDefault();
                          props.onSelectSize(size);
                        }
                      }}
                    >
                      <span className="std-editor__size-text">{text}</span>
                      {(size.unitPrice ?? 0) > 0 && <span className="std-editor__price">{formatPrice(size.unitPrice ?? 0, region)}</span>}
                      {editable && (
                        <button
                          type="button"
                          className="std-editor__delete"
                          title={t('catalog.editorSizeDeleteTip')}
                          aria-label={t('catalog.editorSizeDeleteTip')}
                          onClick={(e) => {
                            e.stopPropagation();
                            props.onDeleteSize(group, size, text);
                          }}
                        >
                          ×
                        </button>
                      )}
                    </li>
                  );
                })}
                {editable && (
                  <li>
                    <button type="button" className="std-editor__row std-editor__row--add" onClick={() => props.onAddSize(group)}>
                      + {t('catalog.editorAddSizeRow')}
                    </button>
                  </li>
                )}
              </ul>
            )}
          </li>
        );
      })}
    </ul>
  );
});
