// The size form of the standard editor: the sketch, the dimensions, the weight (the group's
// specific gravity), the unit price and the price look-up, with the checks' messages below.
import { useStore } from 'zustand';
import { useLanguage } from '../foundation/i18nContext';
import { NumberField } from '../foundation/NumberField';
import { settingsStore } from '../foundation/settingsStore';
import { gramsFromDisplayWeight, resolveWeightUnit, weightFieldSpec } from '../foundation/units';
import { PriceLookupButton, type OpenAddress } from './PriceLookupButton';
import { StandardSectionSketch } from './StandardSectionSketch';
import { sizeFieldsOf } from './standardSizeFields';
import { currencyOfRegion, weightGrams } from './standardEditorModel';
import type { Standard } from './standardTypes';

export interface StandardSizeFormProps {
  copy: Standard;
  /** The specific gravity of the size's group (its first size's). */
  groupGravity: number | undefined;
  messages: string[];
  readOnly: boolean;
  region: string;
  openAddress?: OpenAddress | null;
  onChange(copy: Standard): void;
  onWeight(grams: number): void;
}

export function StandardSizeForm({ copy, groupGravity, messages, readOnly, region, openAddress, onChange, onWeight }: StandardSizeFormProps) {
  const { t, language } = useLanguage();
  const weightUnit = resolveWeightUnit(useStore(settingsStore, (s) => s.weightUnit), language);
  const currency = currencyOfRegion(region);
  const dimensionsOk = copy.size.x > 0 && copy.size.y > 0 && copy.size.z > 0;
  const weight = weightFieldSpec(weightGrams(copy.size, groupGravity) ?? 0, weightUnit);

  return (
    <div className="std-editor__form" data-form="size">
      <StandardSectionSketch standard={copy} />
      <fieldset className="std-editor__fieldset">
        <legend>{t('catalog.legendDimension')}</legend>
        {sizeFieldsOf(copy).map((field) => {
          const label = field.axis ? `${t(field.labelKey)} (${field.axis})` : t(field.labelKey);
          return (
            <div key={field.id} className="std-editor__field" data-field={field.id}>
              <span className="std-editor__label">{label}</span>
              <NumberField
                ariaLabel={label}
                lengthMode
                lengthDecimals={2}
                integer={false}
                step={field.step}
                min={0}
                disabled={readOnly}
                value={field.get(copy)}
                onChange={(metres) => onChange(field.set(copy, metres))}
              />
            </div>
          );
        })}
      </fieldset>
      <div className="std-editor__field" data-field="weight">
        <span className="std-editor__label">{t('catalog.fieldWeight')}</span>
        <NumberField
          ariaLabel={t('catalog.fieldWeight')}
          integer={false}
          min={0}
          step={weight.step}
          unit={weight.suffix}
          disabled={readOnly || !dimensionsOk}
          value={weight.display}
          onChange={(value) => onWeight(gramsFromDisplayWeight(value, weightUnit))}
        />
        <span className="std-editor__hint">{t('catalog.fieldWeightHelper')}</span>
      </div>
      <div className="std-editor__field" data-field="unitPrice">
        <span className="std-editor__label">{t('catalog.fieldUnitPrice')}</span>
        <NumberField
          ariaLabel={t('catalog.fieldUnitPrice')}
          prefix={currency.symbol}
          integer={currency.decimals === 0}
          min={0}
          step={currency.decimals === 0 ? 1 : 10 ** -currency.decimals}
          disabled={readOnly}
          value={copy.unitPrice ?? 0}
          onChange={(unitPrice) => onChange({ ...copy, unitPrice })}
        />
      </div>
      <PriceLookupButton groupName={copy.name} size={copy.size} readOnly={readOnly} openAddress={openAddress} />
      {messages.length > 0 && (
        <ul className="std-editor__errors">
          {messages.map((message) => (
            <li key={message} className="std-editor__error">
              {message}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
