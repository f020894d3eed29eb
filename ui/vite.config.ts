import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));

// The page lives in public/ (start page and static assets); modules live beside it
// in the subsystem folders. Static assets are copied as they are.
export default defineConfig({
  root: `${here}public`,
  publicDir: `${here}public`,
  base: '/',
  plugins: [react()],
  build: {
    outDir: `${here}dist`,
    emptyOutDir: true,
    assetsDir: 'assets',
    chunkSizeWarningLimit: 8192,
  },
  server: { fs: { allow: [here] } },
  test: {
    root: here,
    include: ['**/*.test.ts', '**/*.test.tsx'],
    // layering-fixtures/ holds files planted for the layering test, not tests.
    exclude: ['node_modules/**', 'dist/**', 'e2e/**', 'layering-fixtures/**'],
    environment: 'node',
  },
});
