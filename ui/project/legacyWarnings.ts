// The warnings of a legacy import, in the order they are shown.
import { t } from '../foundation/i18n';

export interface LegacyWarningCounts {
  specularDropped: number;
  imageDropped: number;
  unresolvedModels: readonly string[];
  skipped: ReadonlyMap<string, number>;
  picturesSkipped: number;
}

export function legacyImportWarnings(c: LegacyWarningCounts): string[] {
  const separator = t('common.listSeparator');
  const out: string[] = [];
  const dropped = [
    ...(c.specularDropped > 0 ? [t('notify.importWarnPaintSpecular', { count: c.specularDropped })] : []),
    ...(c.imageDropped > 0 ? [t('notify.importWarnPaintImage', { count: c.imageDropped })] : []),
  ];
  if (dropped.length > 0) out.push(t('notify.importWarnPaintDropped', { items: dropped.join(separator) }));
  if (c.unresolvedModels.length > 0) out.push(t('notify.importWarnPolygonUnresolved', { names: c.unresolvedModels.join(', ') }));
  if (c.skipped.size > 0) {
    const details = [...c.skipped].map(([name, count]) => t('notify.importWarnObjectCount', { name, count })).join(separator);
    out.push(t('notify.importWarnUnsupportedObjects', { details }));
  }
  if (c.picturesSkipped > 0) out.push(t('notify.importWarnPictureSkipped', { count: c.picturesSkipped }));
  return out;
}
