// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { standardSetStore } from '../catalog/standardSetStore';
import type { LumberPlain } from '../model/types';
import { legacyObjects, placed } from './fixtures/legacyFixtures';
import { parseProjectText } from './projectParse';

describe('parseProjectText', () => {
  it('matches the stock of a legacy file against the active standard set', async () => {
    standardSetStore.getState().setActiveSet('preset.basic');
    const text = legacyObjects(placed('_2xLumber', { StandardSize: '0.019,0.019,1.82' }), placed('_2xLumber', { StandardSize: '0.019,0.019,1.83' }));
    const loaded = await parseProjectText(text, 'old.tarvo');
    const [matched, unmatched] = loaded.project.objects as LumberPlain[];
    expect(matched.standardRef).toMatchObject({ setId: 'preset.basic', standardId: 'lumber.spf.1x1.6f' });
    expect(unmatched).not.toHaveProperty('standardRef');
    expect(unmatched.legacyStandardSize).toEqual({ x: 0.019, y: 0.019, z: 1.83 });
  });
});
