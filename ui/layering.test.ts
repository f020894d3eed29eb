import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { join } from 'node:path';
import { ESLint } from 'eslint';
import tseslint from 'typescript-eslint';
import { describe, expect, it } from 'vitest';

const ui = fileURLToPath(new URL('.', import.meta.url));
const fixtures = join(ui, 'layering-fixtures');

interface Violation {
  rule: { name: string };
  from: string;
  to: string;
}

// Cruises the planted files with the project's own config, as `npm run depcheck` does.
function cruiseFixtures(): string[] {
  const run = spawnSync(
    process.execPath,
    [join(ui, 'node_modules/dependency-cruiser/bin/dependency-cruise.mjs'), '.', '--config', join(ui, '.dependency-cruiser.cjs'), '--output-type', 'json'],
    { cwd: fixtures, encoding: 'utf8' },
  );
  if (!run.stdout) throw new Error(`depcruise gave no report: ${run.stderr}`);
  const report = JSON.parse(run.stdout) as { summary: { violations: Violation[] } };
  // Packages show as ../node_modules/... from below ui/.
  return report.summary.violations.map((v) => `${v.rule.name}: ${v.from} -> ${v.to.replace(/^(\.\.\/)+/, '')}`).sort();
}

describe('layering rules', () => {
  it('fail on exactly the planted circle and layering violations, and let tests and allowed imports through', () => {
    expect(cruiseFixtures()).toEqual(
      [
        'no-circular: model/circleA.ts -> model/circleB.ts',
        'foundation-not-to-editor: foundation/lengths.ts -> model/records.ts',
        'platform-only-foundation: platform/bridge.ts -> geometry/box.ts',
        'model-not-to-view: model/orbit.ts -> node_modules/three/examples/jsm/controls/OrbitControls.js',
        'geometry-not-to-store: geometry/userBox.ts -> model/partStore.ts',
        'shell-only-from-entry: viewport/engine.ts -> shell/App.tsx',
      ].sort(),
    );
  }, 30_000);

  it.each([
    ['model/probe.ts', "import { WebGLRenderer } from 'three';", true],
    ['model/probe.ts', "import type { PMREMGenerator } from 'three';", true],
    ['model/probe.ts', "import { Vector3, BufferGeometry } from 'three';", false],
    ['model/probe.test.ts', "import { WebGLRenderer } from 'three';", false],
    ['viewport/probe.ts', "import { WebGLRenderer } from 'three';", false],
  ])('ESLint on %s: %s (refused: %s)', async (file, code, refused) => {
    // The project's config without type information, so a text needs no program.
    const eslint = new ESLint({ cwd: ui, overrideConfig: [tseslint.configs.disableTypeChecked] });
    const [result] = await eslint.lintText(`${code}\nexport const probe = 1;\n`, { filePath: join(ui, file) });
    expect(result.messages.some((m) => m.ruleId === 'no-restricted-imports')).toBe(refused);
  }, 30_000);
});
