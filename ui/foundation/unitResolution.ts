// Which unit system a measurement is shown in: the preference, or for "auto" the
// interface language (English means imperial).
import { i18n } from './i18n';
import { settingsStore, type UnitPreference, type UnitSystem } from './settingsStore';

function isEnglish(language?: string): boolean {
  const lang = language ?? i18n.language ?? '';
  return lang.toLowerCase().startsWith('en');
}

function resolve(preference: UnitPreference | undefined, language: string | undefined): UnitSystem {
  if (preference === 'metric' || preference === 'imperial') return preference;
  return isEnglish(language) ? 'imperial' : 'metric';
}

/** Lengths and areas. */
export function resolveLengthUnit(preference?: UnitPreference, language?: string): UnitSystem {
  return resolve(preference ?? settingsStore.getState().lengthUnit, language);
}

export function resolveWeightUnit(preference?: UnitPreference, language?: string): UnitSystem {
  return resolve(preference ?? settingsStore.getState().weightUnit, language);
}

export function resolveVolumeUnit(preference?: UnitPreference, language?: string): UnitSystem {
  return resolve(preference ?? settingsStore.getState().volumeUnit, language);
}
