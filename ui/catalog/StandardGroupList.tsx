// The left pane of the standard editor: the groups of a category, a group's sizes when it is
// expanded, and the delete buttons of both.
import { memo, useLayoutEffect, useRef, useState } from 'react';
import { t } from '../foundation/i18n';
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
  const { language } = useLanguage();
  // Rows get stable handlers that call the newest ones, so an edit re-renders only its own row.
  const latest = useRef(props);
  useLayoutEffect(() => {
    latest.current = props;
  });
  const [handlers] = useState<RowHandlers>(() => ({
    onSelectGroup: (group) => latest.current.onSelectGroup(group),
    onSelectSize: (size) => latest.current.onSelectSize(size),
    onDeleteGroup: (group) => latest.current.onDeleteGroup(group),
    onDeleteSize: (group, size, text) => latest.current.onDeleteSize(group, size, text),
    onAddSize: (group) => latest.current.onAddSize(group),
  }));
  return (
    <ul className="std-editor__groups">
      {groups.map((group) => (
        <GroupRow
          key={group.key}
          group={group}
          expanded={group.key === expandedKey}
          selected={selection?.kind === 'group' && selection.key === group.key}
          selectedSizeId={selection?.kind === 'size' && group.key === expandedKey ? selection.id : null}
          editable={editable}
          region={region}
          unit={unit}
          language={language}
          handlers={handlers}
        />
      ))}
    </ul>
  );
});

type RowHandlers = Pick<StandardGroupListProps, 'onSelectGroup' | 'onSelectSize' | 'onDeleteGroup' | 'onDeleteSize' | 'onAddSize'>;

interface GroupRowProps {
  group: StandardGroup;
  expanded: boolean;
  selected: boolean;
  /** The selected size when it is listed under this row. */
  selectedSizeId: string | null;
  editable: boolean;
  region: string;
  unit: UnitSystem;
  /** Renders the row again when the language changes. */
  language: string;
  handlers: RowHandlers;
}

const GroupRow = memo(function GroupRow({ group, expanded, selected, selectedSizeId, editable, region, unit, handlers }: GroupRowProps) {
  const name = group.name === '' ? t('catalog.editorGroupNameUnset') : group.name;
  const deleteTip = editable ? t('catalog.editorGroupDeleteTipTpl', { name }) : '';
  return (
    <li className="std-editor__group" data-group-key={group.key}>
      <div
        className={`std-editor__row std-editor__row--group${selected ? ' std-editor__row--selected' : ''}`}
        role="button"
        tabIndex={0}
        aria-expanded={expanded}
        onClick={() => handlers.onSelectGroup(group)}
        onKeyDown={(e) => {
          if (e.key === 'Enter' || e.key === ' ') {
            e.preventDefault();
            handlers.onSelectGroup(group);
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
            title={deleteTip}
            aria-label={deleteTip}
            onClick={(e) => {
              e.stopPropagation();
              handlers.onDeleteGroup(group);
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
            return (
              <li
                key={size.id}
                className={`std-editor__row std-editor__row--size${size.id === selectedSizeId ? ' std-editor__row--selected' : ''}`}
                data-standard-id={size.id}
                role="button"
                tabIndex={0}
                onClick={() => handlers.onSelectSize(size)}
                onKeyDown={(e) => {
                  if (e.key === 'Enter' || e.key === ' ') {
                    e.preventDefault();
                    handlers.onSelectSize(size);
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
                      handlers.onDeleteSize(group, size, text);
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
              <button type="button" className="std-editor__row std-editor__row--add" onClick={() => handlers.onAddSize(group)}>
                + {t('catalog.editorAddSizeRow')}
              </button>
            </li>
          )}
        </ul>
      )}
    </li>
  );
});
