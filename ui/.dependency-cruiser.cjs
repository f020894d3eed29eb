// Layering of the page's subsystem folders, checked by dependency-cruiser.
// Run: cd ui && npm run depcheck
//
// Paths are relative to ui/. The entry is shell/main.tsx (public/index.html loads it).
// Test files are *.test.ts(x)/*.test.mjs, *.bench.ts, and everything under e2e/ and
// bench/. Which rules exempt them is said at each rule; the circle rule and the
// foundation and platform rules hold for tests too (a test of a base layer needs
// nothing above it, and a circle through a test helper is still a circle).
const fs = require('node:fs');
const path = require('node:path');

const EDITOR_FOLDERS = [
  'model', 'geometry', 'viewport', 'shell', 'platform', 'tools', 'annotations', 'project',
  'panels', 'catalog', 'paint', 'cutlist', 'motion', 'output', 'settings', 'welcome', 'account',
];
// Packages may show as ../node_modules/... when cruising a folder below ui/ (the layering test).
const NODE_MODULES = '(^|/)node_modules/';
const TESTS = ['\\.test\\.(ts|tsx|mjs)$', '\\.bench\\.ts$', '^e2e/', '^bench/'];

// Modules that create a zustand store. Named *Store.ts(x) by habit, but not
// always (theme, toasts, walkthrough...), so found by what they call.
function zustandStoreModules() {
  const root = __dirname;
  const skip = new Set(['node_modules', 'dist', 'public', 'layering-fixtures', '.git']);
  const found = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      if (skip.has(entry.name)) continue;
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (/\.tsx?$/.test(entry.name) && !/\.(test|bench)\.tsx?$/.test(entry.name)) {
        const text = fs.readFileSync(full, 'utf8');
        if (/from\s+['"]zustand(\/vanilla)?['"]/.test(text) && /\bcreate(Store)?\s*(<[^>]*>)?\s*\(/.test(text)) {
          found.push(path.relative(root, full).split(path.sep).join('/'));
        }
      }
    }
  };
  walk(root);
  return found.map((p) => `^${p.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`);
}

/** @type {import('dependency-cruiser').IConfiguration} */
module.exports = {
  forbidden: [
    {
      name: 'no-circular',
      severity: 'error',
      comment: 'No import circles in any folder, type-only imports included.',
      from: {},
      to: { circular: true },
    },
    {
      name: 'foundation-not-to-editor',
      severity: 'error',
      comment: 'foundation is the base layer: it imports nothing of the editor.',
      from: { path: '^foundation/' },
      to: { path: `^(${EDITOR_FOLDERS.join('|')})/` },
    },
    {
      name: 'platform-only-foundation',
      severity: 'error',
      comment: 'platform (the page side of the host bridge) builds on foundation alone.',
      from: { path: '^platform/' },
      to: {
        pathNot: ['^(platform|foundation)/', NODE_MODULES],
        dependencyTypesNot: ['core'],
      },
    },
    {
      name: 'model-not-to-view',
      severity: 'error',
      comment:
        'model holds records and models: no viewport, no shell, no renderer code (three.js math, ' +
        'geometry and object types are fine). Named renderer classes from "three" itself are ' +
        'checked by ESLint (no-restricted-imports in eslint.config.js). Tests exempt.',
      from: { path: '^model/', pathNot: TESTS },
      to: {
        path: [
          '^(viewport|shell)/',
          `${NODE_MODULES}three/examples/jsm/(controls|postprocessing|renderers|effects|webxr|capabilities)/`,
          `${NODE_MODULES}three/build/three\\.(webgpu|tsl)`,
        ],
      },
    },
    {
      name: 'geometry-not-to-store',
      severity: 'error',
      comment: 'geometry builds meshes from models; it reads no store (nor makes one). Tests exempt.',
      from: { path: '^geometry/', pathNot: TESTS },
      to: { path: ['Store\\.tsx?$', `${NODE_MODULES}zustand/`, ...zustandStoreModules()] },
    },
    {
      name: 'shell-only-from-entry',
      severity: 'error',
      comment:
        'shell is the top: only shell itself (from the entry shell/main.tsx down) imports it. ' +
        'Tests exempt (a test may import what it tests).',
      from: { pathNot: ['^shell/', ...TESTS] },
      to: { path: '^shell/' },
    },
  ],
  options: {
    doNotFollow: { path: '(^|/)node_modules/' },
    // layering-fixtures/ holds the violations the layering test plants on purpose.
    exclude: { path: '^(dist|public|layering-fixtures)/' },
    tsConfig: { fileName: path.join(__dirname, 'tsconfig.json') },
    // Type-only imports count: they shape the layering as much as value imports.
    tsPreCompilationDeps: true,
    combinedDependencies: false,
    enhancedResolveOptions: {
      exportsFields: ['exports'],
      conditionNames: ['import', 'require', 'node', 'default', 'types'],
      mainFields: ['module', 'main', 'types', 'typings'],
    },
    skipAnalysisNotInRules: true,
    cache: false,
    reporterOptions: { text: { highlightFocused: true } },
  },
};
