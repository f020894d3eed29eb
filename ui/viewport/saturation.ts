// A calm colour balance: every material's final colour keeps only part of its
// saturation. One program variant per factor.
import type { Material } from 'three';

export const SATURATION_MIX = 0.5;

const SATURATION_HOOK = '#include <dithering_fragment>';

export function saturationCacheKey(factor: number): string {
  return `sat=${factor.toFixed(4)}`;
}

export function saturationShaderStep(factor: number): string {
  const f = factor.toFixed(4);
  return [
    '{',
    '  float satLuma = dot(gl_FragColor.rgb, vec3(0.2126, 0.7152, 0.0722));',
    `  gl_FragColor.rgb = mix(vec3(satLuma), gl_FragColor.rgb, ${f});`,
    '}',
  ].join('\n');
}

/** Mixes the final colour towards its luminance; a factor of about 1 leaves the material untouched. */
export function applySaturationReduction(material: Material, factor: number): void {
  if (!Number.isFinite(factor) || factor >= 0.999) return;
  const previous = material.onBeforeCompile;
  const step = saturationShaderStep(factor);
  material.onBeforeCompile = (shader, renderer) => {
    previous.call(material, shader, renderer);
    if (shader.fragmentShader.includes(SATURATION_HOOK)) {
      shader.fragmentShader = shader.fragmentShader.replace(SATURATION_HOOK, `${step}\n${SATURATION_HOOK}`);
    }
  };
  const key = saturationCacheKey(factor);
  material.customProgramCacheKey = () => key;
  material.userData.saturationFactor = factor;
  material.needsUpdate = true;
}
