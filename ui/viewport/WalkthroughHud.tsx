// The walk-through's heads-up panel: hint, eye height, stepping on surfaces, exit.
import { useStore } from 'zustand';
import { Button } from '../foundation/Button';
import { Switch } from '../foundation/Switch';
import { useLanguage } from '../foundation/i18nContext';
import { EYE_HEIGHTS, MAX_EYE_HEIGHT, MIN_EYE_HEIGHT, walkthroughStore } from './walkthrough';

const PRESETS = ['child', 'kid', 'adult'] as const;

export function presetOfHeight(height: number): (typeof PRESETS)[number] | null {
  return PRESETS.find((p) => Math.abs(EYE_HEIGHTS[p] - height) < 1e-6) ?? null;
}

export function WalkthroughHud() {
  const { t } = useLanguage();
  const active = useStore(walkthroughStore, (s) => s.active);
  const eyeHeight = useStore(walkthroughStore, (s) => s.eyeHeight);
  const groundDetection = useStore(walkthroughStore, (s) => s.groundDetection);
  if (!active) return null;
  const store = walkthroughStore.getState();
  const current = presetOfHeight(eyeHeight);
  return (
    <div
      className="walkthrough-hud"
      role="region"
      style={{
        position: 'fixed',
        left: '50%',
        bottom: 21,
        transform: 'translateX(-50%)',
        zIndex: 20,
        display: 'flex',
        flexDirection: 'column',
        gap: 8,
        padding: '10px 14px',
        borderRadius: 8,
        background: 'var(--vk-surface, rgba(255, 255, 255, 0.94))',
        boxShadow: '0 2px 12px rgba(0, 0, 0, 0.2)',
      }}
    >
      <div>{t('walkthrough.hint')}</div>
      <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
        <span>{t('walkthrough.eyeHeight')}</span>
        <div role="radiogroup" style={{ display: 'flex' }}>
          {PRESETS.map((p) => (
            <Button key={p} size="sm" role="radio" aria-checked={current === p} active={current === p} onClick={() => store.setEyeHeight(EYE_HEIGHTS[p])}>
              {t(`walkthrough.preset.${p}`)}
            </Button>
          ))}
        </div>
        <input
          type="range"
          aria-label={t('walkthrough.eyeHeight')}
          min={MIN_EYE_HEIGHT}
          max={MAX_EYE_HEIGHT}
          step={0.05}
          value={eyeHeight}
          onChange={(e) => store.setEyeHeight(Number(e.target.value))}
        />
        <span>{Math.round(eyeHeight * 100)}cm</span>
      </div>
      <Switch checked={groundDetection} onChange={(on) => store.setGroundDetection(on)} label={t('walkthrough.groundDetection')} />
      <Button variant="primary" onClick={() => store.exit()}>
        {t('walkthrough.exit')}
      </Button>
    </div>
  );
}
