// The backups tab of the welcome dialog: the autosave backups as tiles with their thumbnails,
// to open or delete, and how much of the size limit they use.
import { Trash2 } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useStore } from 'zustand';
import { confirmDialog } from '../foundation/confirmDialog';
import { useLanguage } from '../foundation/i18nContext';
import { settingsStore } from '../foundation/settingsStore';
import { Spinner } from '../foundation/Spinner';
import { Tooltip } from '../foundation/Tooltip';
import { deleteAutoSave, listAutoSaves, readAutoSaveThumbnail, UNSAVED_KEY, type BackupItem } from './autoSave';
import { formatBytes } from './formatBytes';
import './BackupPanel.css';

export interface BackupPanelProps {
  /** Called before a backup opens (the welcome dialog closes). */
  onActionStarted?: () => void;
  /** Opens the backup at `path` as the document. */
  onOpenBackup?: (path: string) => void | Promise<void>;
}

export const USAGE_WARNING_PERCENT = 90;

/** The bar's fill in whole percent of the limit; 0 when there is no limit. */
export function usagePercent(totalBytes: number, limitMb: number): number {
  const limit = limitMb * 1024 * 1024;
  if (!(limit > 0)) return 0;
  return Math.round(100 * Math.min(1, totalBytes / limit));
}

const TIME_FORMAT: Intl.DateTimeFormatOptions = { year: 'numeric', month: 'numeric', day: 'numeric', hour: '2-digit', minute: '2-digit' };

export function BackupPanel({ onActionStarted, onOpenBackup }: BackupPanelProps) {
  const { t } = useLanguage();
  const limitMb = useStore(settingsStore, (s) => s.autoSaveMaxSizeMb);
  const [items, setItems] = useState<BackupItem[] | null>(null);
  const [thumbnails, setThumbnails] = useState<Record<string, string>>({});
  const [reloads, setReloads] = useState(0);

  useEffect(() => {
    let current = true;
    void listAutoSaves()
      .catch((error: unknown) => {
        console.error('[BackupPanel] listAutoSaves に失敗:', error);
        return [];
      })
      .then((list) => {
        if (current) setItems(list);
      });
    return () => {
      current = false;
    };
  }, [reloads]);

  // Thumbnails are read one file after another, in list order; a new list or leaving stops it.
  useEffect(() => {
    if (!items || items.length === 0) return;
    let current = true;
    void (async () => {
      for (const item of items) {
        const thumbnail = await readAutoSaveThumbnail(item.path);
        if (!current) return;
        setThumbnails((known) => ({ ...known, [item.path]: thumbnail }));
      }
    })();
    return () => {
      current = false;
    };
  }, [items]);

  const open = (path: string) => {
    onActionStarted?.();
    void Promise.resolve(onOpenBackup?.(path)).catch((error: unknown) => console.error('[BackupPanel] opening the backup failed:', error));
  };

  const askDelete = async (path: string) => {
    const yes = await confirmDialog({
      title: t('welcome.backupRemoveTitle'),
      message: t('welcome.backupRemoveMessage'),
      confirmLabel: t('welcome.backupRemoveConfirm'),
    });
    if (!yes) return;
    await deleteAutoSave(path);
    setReloads((n) => n + 1);
  };

  if (items === null) {
    return (
      <div className="vp-backup">
        <div className="vp-backup__loading" role="status">
          <Spinner size={18} />
          <span>{t('welcome.backupLoading')}</span>
        </div>
      </div>
    );
  }

  const total = items.reduce((sum, item) => sum + item.size, 0);
  const percent = usagePercent(total, limitMb);

  return (
    <div className="vp-backup">
      {items.length === 0 ? (
        <div className="vp-backup__empty">
          <div className="vp-backup__empty-title">{t('welcome.backupEmpty')}</div>
          <div className="vp-backup__empty-hint">{t('welcome.backupEmptyHint')}</div>
        </div>
      ) : (
        <div className="vp-backup__grid">
          {items.map((item) => {
            const thumbnail = thumbnails[item.path];
            return (
              <div key={item.path} className="vp-backup__tile" data-path={item.path}>
                <button type="button" className="vp-backup__open" aria-label={t('welcome.backupOpenAria')} onClick={() => open(item.path)}>
                  {thumbnail ? <img className="vp-backup__thumb" src={thumbnail} alt="" /> : <div className="vp-backup__thumb vk-shimmer" aria-hidden />}
                  <div className="vp-backup__foot">
                    {item.key === UNSAVED_KEY && <div className="vp-backup__label">{t('welcome.backupUnsavedLabel')}</div>}
                    <div className="vp-backup__meta">
                      <span>{new Date(item.timestamp).toLocaleString(undefined, TIME_FORMAT)}</span>
                      <span>{formatBytes(item.size)}</span>
                    </div>
                  </div>
                </button>
                <Tooltip content={t('welcome.backupRemoveTooltip')}>
                  <button
                    type="button"
                    className="vk-icon-button vk-icon-button--md vp-backup__remove"
                    aria-label={t('welcome.backupRemoveTooltip')}
                    onClick={() => void askDelete(item.path)}
                  >
                    <Trash2 />
                  </button>
                </Tooltip>
              </div>
            );
          })}
        </div>
      )}
      <div className="vp-backup__usage">
        <div className="vp-backup__usage-row">
          <span>{t('welcome.backupUsageLabel')}</span>
          <span>{t('welcome.backupUsageValue', { used: formatBytes(total), limit: `${limitMb}MB`, count: items.length })}</span>
        </div>
        <div className="vp-backup__bar" role="meter" aria-valuemin={0} aria-valuemax={100} aria-valuenow={percent} aria-label={t('welcome.backupUsageLabel')}>
          <div className={`vp-backup__bar-fill${percent >= USAGE_WARNING_PERCENT ? ' vp-backup__bar-fill--warning' : ''}`} style={{ width: `${percent}%` }} />
        </div>
      </div>
    </div>
  );
}
