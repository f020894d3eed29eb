import { House } from 'lucide-react';
import { useLanguage } from '../foundation/i18nContext';
import { Tooltip } from '../foundation/Tooltip';
import { EditorEngine } from '../viewport/EditorEngine';

/** Returns the camera to its home view. */
export function ViewportHomeButton() {
  const { t } = useLanguage();
  return (
    <Tooltip content={t('navCube.home')} placement="left">
      <button type="button" className="vs-home-button" aria-label={t('navCube.home')} onClick={() => void EditorEngine.getInstance().goHome()}>
        <House size={15} aria-hidden />
      </button>
    </Tooltip>
  );
}
