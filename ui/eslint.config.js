// Lint for the page, its tests, benchmarks and end-to-end runners, with type
// information (typescript-eslint's project service reads tsconfig.json).
// Run: cd ui && npm run lint
import js from '@eslint/js';
import { defineConfig, globalIgnores } from 'eslint/config';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';

const TEST_FILES = ['**/*.test.{ts,tsx,mjs}', '**/*.bench.ts', 'e2e/**', 'bench/**'];

export default defineConfig(
  // layering-fixtures/ holds the files the layering test plants on purpose.
  globalIgnores(['dist/', 'public/', 'geometry/assets/', 'layering-fixtures/']),
  js.configs.recommended,
  tseslint.configs.recommendedTypeChecked,
  {
    files: ['**/*.{ts,tsx}'],
    extends: [reactHooks.configs.flat['recommended-latest']],
  },
  {
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'module',
      globals: { ...globals.browser },
      parserOptions: { projectService: true, tsconfigRootDir: import.meta.dirname },
    },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      // A leading underscore marks a parameter or binding kept on purpose
      // (callback signatures, destructuring that drops a field).
      '@typescript-eslint/no-unused-vars': [
        'error',
        {
          args: 'after-used',
          argsIgnorePattern: '^_',
          varsIgnorePattern: '^_',
          caughtErrors: 'none',
          destructuredArrayIgnorePattern: '^_',
          ignoreRestSiblings: true,
        },
      ],
      // Style only: an async function without await (fakes and handlers that
      // keep a promise-returning signature), and assertions the checker finds redundant.
      '@typescript-eslint/require-await': 'off',
      '@typescript-eslint/no-unnecessary-type-assertion': 'off',
      // Action objects and saved prototype methods here never read `this`;
      // the rule flags every `onSelect={actions.toggle}`.
      '@typescript-eslint/unbound-method': 'off',
      // Passing on a caught value as it came is fine; inventing a non-Error is not.
      '@typescript-eslint/prefer-promise-reject-errors': ['error', { allowThrowingUnknown: true }],
    },
  },
  {
    // Tests, benchmarks and end-to-end runners: stand-ins for the host bridge
    // reject with plain strings as the host does, and fixtures read back with
    // JSON.parse are `any` by nature.
    files: TEST_FILES,
    rules: {
      '@typescript-eslint/only-throw-error': 'off',
      '@typescript-eslint/no-unsafe-argument': 'off',
      '@typescript-eslint/no-unsafe-assignment': 'off',
      '@typescript-eslint/no-unsafe-member-access': 'off',
      '@typescript-eslint/no-unsafe-return': 'off',
      '@typescript-eslint/no-unsafe-call': 'off',
    },
  },
  {
    // model holds records and models, never renderer code. Module paths (addons,
    // viewport, shell) are checked by dependency-cruiser; the renderer classes
    // that three exports from its main module are checked here.
    files: ['model/**/*.{ts,tsx}'],
    ignores: TEST_FILES,
    rules: {
      'no-restricted-imports': [
        'error',
        {
          paths: [
            {
              name: 'three',
              importNames: [
                'WebGLRenderer',
                'WebGLRenderTarget',
                'WebGLCubeRenderTarget',
                'WebGL3DRenderTarget',
                'WebGLArrayRenderTarget',
                'PMREMGenerator',
              ],
              message: 'model holds no renderer code; rendering belongs to the viewport.',
            },
          ],
        },
      ],
    },
  },
  {
    // Node-side code: end-to-end and benchmark runners, build and lint configs.
    files: ['e2e/**', 'bench/**/*.mjs', '*.config.{js,ts,cjs}', '.*.cjs', 'bench/vite.config.ts', '**/*.test.mjs'],
    languageOptions: { globals: { ...globals.node } },
  },
  {
    // Plain JavaScript has no types to check.
    files: ['**/*.{js,mjs,cjs}'],
    extends: [tseslint.configs.disableTypeChecked],
  },
  {
    files: ['**/*.cjs'],
    languageOptions: { sourceType: 'commonjs' },
    rules: { '@typescript-eslint/no-require-imports': 'off' },
  },
);
