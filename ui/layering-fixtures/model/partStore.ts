import { createStore } from 'zustand/vanilla';
export const partStore = createStore(() => ({ parts: [] as string[] }));
