import { bench, describe } from 'vitest';
import { measureProjectFile, setUpProjectFileRuns } from '../bench/projectFileScene';

// Budget: a 5,000-object document with mesh parts and pictures is written to text and read back
// to checked records (before meshes) each in under 1 s and at most 3 times plain JSON of the same
// file record; its fingerprint takes under 200 ms. The same figures in Chromium:
// bench/runProjectFile.mjs.
const runs = setUpProjectFileRuns();

// The budget check runs before the benchmarks and fails the file when exceeded.
const { lines, faults } = measureProjectFile(runs, 'Node');
console.log(lines.join('\n'));
if (faults.length > 0) throw new Error(`over budget: ${faults.join('; ')}`);

describe('project of 5,000 objects with mesh parts and pictures', () => {
  bench('serialize + stringify', () => void runs.write(), { iterations: 10 });
  bench('plain JSON.stringify of the record', () => void runs.plainWrite(), { iterations: 10 });
  bench('parse + validate to checked records', () => void runs.read(), { iterations: 10 });
  bench('plain JSON.parse of the text', () => void runs.plainRead(), { iterations: 10 });
  bench('projectFingerprint', () => void runs.fingerprint(), { iterations: 10 });
});
