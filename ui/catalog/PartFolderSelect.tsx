// The folder a new part goes into: the default folder, the folders of existing parts and the
// ones made in this panel, or a new one.
import { useState, type KeyboardEvent } from 'react';
import { Button } from '../foundation/Button';
import { getUiLanguage } from '../foundation/i18n';
import { useLanguage } from '../foundation/i18nContext';
import { notify } from '../foundation/notify';
import { useKeyLayer } from '../foundation/useKeyLayer';
import { normalizeUserCategory } from './userCategory';

const NEW_FOLDER = '\u0000new';

export interface PartFolderSelectProps {
  /** The chosen folder; empty for the default folder. */
  value: string;
  onChange: (folder: string) => void;
  userPartFolders: readonly string[];
  extraFolders: readonly string[];
  onAddExtraFolder: (folder: string) => void;
  disabled?: boolean;
}

/** The named folders to offer: trimmed, without the default, repeats or blanks, in locale order. */
export function folderChoices(userPartFolders: readonly string[], extraFolders: readonly string[], language = getUiLanguage()): string[] {
  const names = new Set<string>();
  for (const folder of [...userPartFolders, ...extraFolders]) {
    const name = normalizeUserCategory(folder);
    if (name !== '') names.add(name);
  }
  const collator = new Intl.Collator(language);
  return [...names].sort((a, b) => collator.compare(a, b));
}

export function PartFolderSelect({ value, onChange, userPartFolders, extraFolders, onAddExtraFolder, disabled = false }: PartFolderSelectProps) {
  const { t, language } = useLanguage();
  const [adding, setAdding] = useState(false);
  const [draft, setDraft] = useState('');
  const choices = folderChoices(userPartFolders, extraFolders, language);
  const chosen = normalizeUserCategory(value);
  const shown = choices.includes(chosen) ? chosen : '';

  const accept = () => {
    const name = normalizeUserCategory(draft);
    if (draft.trim() === '') {
      notify(t('import.folderNewPlaceholder'), { severity: 'warning' });
      return;
    }
    if (name !== '' && !choices.includes(name)) onAddExtraFolder(name);
    onChange(name);
    setAdding(false);
    setDraft('');
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' && !event.nativeEvent.isComposing) {
      event.preventDefault();
      accept();
    }
  };
  const cancel = () => {
    setAdding(false);
    setDraft('');
  };
  // Escape cancels the new name before it can close the panel
  useKeyLayer(adding, cancel);

  return (
    <div className="vs-part-folder">
      <select
        className="vs-part-folder__select"
        aria-label={t('import.folderField')}
        value={shown}
        disabled={disabled}
        onChange={(event) => {
          if (event.target.value === NEW_FOLDER) setAdding(true);
          else onChange(event.target.value);
        }}
      >
        <option value="">{t('import.folderDefault')}</option>
        {choices.map((name) => (
          <option key={name} value={name}>
            {name}
          </option>
        ))}
        <option value={NEW_FOLDER}>{t('import.folderAddNew')}</option>
      </select>
      {adding && (
        <div className="vs-part-folder__new">
          <input
            autoFocus
            type="text"
            value={draft}
            placeholder={t('import.folderNewPlaceholder')}
            aria-label={t('import.folderNewTitle')}
            disabled={disabled}
            onChange={(event) => setDraft(event.target.value)}
            onKeyDown={onKeyDown}
          />
          <Button size="sm" onClick={accept} disabled={disabled}>
            {t('import.folderNewCreate')}
          </Button>
        </div>
      )}
    </div>
  );
}
