// The group form of the standard editor: the values every size of a group shares.
import type { ReactNode } from 'react';
import { ColorField } from '../foundation/ColorField';
import { useLanguage } from '../foundation/i18nContext';
import { TextureSelect } from '../foundation/TextureSelect';
import { STEEL_MATERIALS, STEEL_SHAPES, TUBE_SUB_TYPES, WAVE_SUB_TYPES, WIRE_MESH_SUB_TYPES } from '../model/types';
import { colorToHex, hexToColor, setGroupField, type GroupDraft, type GroupField, type GroupProblem, type GroupValues } from './standardEditorModel';

const capital = (s: string) => s.charAt(0).toUpperCase() + s.slice(1);

const OPTION_KEYS = {
  tubeSubType: (v: string) => `catalog.tubeSub${capital(v)}`,
  waveSubType: (v: string) => `catalog.waveSub${capital(v)}`,
  wireMeshSubType: (v: string) => `catalog.wireSub${capital(v)}`,
  steelShape: (v: string) => `catalog.steelShape${capital(v)}`,
  steelMaterial: (v: string) => `catalog.steelMaterial${capital(v)}`,
} as const;

export interface StandardGroupFormProps {
  draft: GroupDraft;
  problem: GroupProblem;
  readOnly: boolean;
  onChange(draft: GroupDraft): void;
}

function Row({ label, hint, children }: { label: string; hint?: string; children: ReactNode }) {
  return (
    <label className="std-editor__field">
      <span className="std-editor__label">{label}</span>
      {children}
      {hint && <span className="std-editor__hint">{hint}</span>}
    </label>
  );
}

export function StandardGroupForm({ draft, problem, readOnly, onChange }: StandardGroupFormProps) {
  const { t } = useLanguage();
  const values = draft.values;
  const set = <F extends GroupField>(field: F, value: GroupValues[F] | undefined) => onChange(setGroupField(draft, field, value));
  const text = (field: 'brandName' | 'remarks') => (draft.mixed.includes(field) ? '' : (values[field] ?? ''));

  const select = <F extends 'tubeSubType' | 'waveSubType' | 'wireMeshSubType' | 'steelShape' | 'steelMaterial'>(
    field: F,
    labelKey: string,
    options: readonly NonNullable<GroupValues[F]>[],
    fallback: NonNullable<GroupValues[F]>,
  ) => (
    <Row label={t(labelKey)}>
      <select
        className="std-editor__input"
        disabled={readOnly}
        value={draft.mixed.includes(field) ? fallback : (values[field] ?? fallback)}
        onChange={(e) => set(field, e.target.value as GroupValues[F])}
      >
        {options.map((option) => (
          <option key={option} value={option}>
            {t(OPTION_KEYS[field](option))}
          </option>
        ))}
      </select>
    </Row>
  );

  const percent = (field: 'opacity' | 'specular', labelKey: string, hintKey: string, fallback: number) => {
    const current = draft.mixed.includes(field) ? fallback : (values[field] ?? fallback);
    return (
      <Row label={t(labelKey)} hint={t(hintKey)}>
        <span className="std-editor__slider">
          <input
            type="range"
            min={0}
            max={100}
            step={1}
            disabled={readOnly}
            aria-label={t(labelKey)}
            value={Math.round(current * 100)}
            onChange={(e) => {
              const v = Number(e.target.value) / 100;
              // a fully opaque standard stores no opacity
              set(field, field === 'opacity' && v >= 1 ? undefined : v);
            }}
          />
          <span className="std-editor__slider-value">{Math.round(current * 100)}%</span>
        </span>
      </Row>
    );
  };

  return (
    <div className="std-editor__form" data-form="group">
      <Row label={t('catalog.fieldName')}>
        <input
          className="std-editor__input"
          disabled={readOnly}
          value={draft.name}
          placeholder={t('catalog.fieldNamePlaceholder')}
          aria-invalid={problem !== null}
          onChange={(e) => onChange({ ...draft, name: e.target.value })}
        />
      </Row>
      {problem && <div className="std-editor__error">{t(`catalog.stdValidation.${problem}`)}</div>}
      <Row label={t('catalog.fieldBrand')}>
        <input
          className="std-editor__input"
          disabled={readOnly}
          value={text('brandName')}
          onChange={(e) => set('brandName', e.target.value === '' ? undefined : e.target.value)}
        />
      </Row>
      <Row label={t('catalog.fieldRemarks')}>
        <input
          className="std-editor__input"
          disabled={readOnly}
          value={text('remarks')}
          placeholder={t('catalog.fieldRemarksPlaceholder')}
          onChange={(e) => set('remarks', e.target.value === '' ? undefined : e.target.value)}
        />
      </Row>
      <div className="std-editor__field">
        <span className="std-editor__label">{t('catalog.fieldTexture')}</span>
        <TextureSelect
          ariaLabel={t('catalog.fieldTexture')}
          disabled={readOnly}
          value={draft.mixed.includes('textureId') ? 0 : (values.textureId ?? 0)}
          onChange={(id) => set('textureId', id)}
        />
      </div>
      <div className="std-editor__field">
        <span className="std-editor__label">{t('catalog.fieldDiffuseColor')}</span>
        <ColorField
          ariaLabel={t('catalog.fieldDiffuseColor')}
          disabled={readOnly}
          value={colorToHex(draft.mixed.includes('diffuseColor') ? undefined : values.diffuseColor)}
          onChange={(hex) => set('diffuseColor', hexToColor(hex))}
        />
      </div>
      {percent('opacity', 'catalog.fieldOpacity', 'catalog.fieldOpacityHelper', 1)}
      {draft.targetType === 'tube' && (
        <>
          {select('tubeSubType', 'catalog.fieldSubType', TUBE_SUB_TYPES, 'pvc')}
          {percent('specular', 'catalog.fieldSpecular', 'catalog.fieldSpecularHelper', 0)}
        </>
      )}
      {draft.targetType === 'waveBoard' && (
        <>
          {select('waveSubType', 'catalog.fieldSubType', WAVE_SUB_TYPES, 'sineSmall')}
          {percent('specular', 'catalog.fieldSpecular', 'catalog.fieldSpecularHelper', 0.5)}
        </>
      )}
      {draft.targetType === 'wireMesh' && select('wireMeshSubType', 'catalog.fieldPattern', WIRE_MESH_SUB_TYPES, 'hex')}
      {draft.targetType === 'steelProfile' && (
        <>
          {select('steelShape', 'catalog.fieldSteelShape', STEEL_SHAPES, 'lAngle')}
          {select('steelMaterial', 'catalog.fieldSteelMaterial', STEEL_MATERIALS, 'steel')}
        </>
      )}
    </div>
  );
}
