import { defineConfig } from 'vite';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));

// The benchmark page alone; never part of the shipped build. The runner sets
// the output folder (a temporary one).
export default defineConfig({
  root: here,
  publicDir: fileURLToPath(new URL('../public', import.meta.url)),
  base: '/',
  logLevel: 'warn',
  build: {
    emptyOutDir: true,
    chunkSizeWarningLimit: 16384,
    rollupOptions: { input: { engineFrame: `${here}engineFrame.html` } },
  },
});
