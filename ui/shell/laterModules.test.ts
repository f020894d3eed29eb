import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { createStore } from 'zustand/vanilla';
import { laterExport, laterModulePaths, laterStore, registerStoresOf } from './laterModules';

const UI = fileURLToPath(new URL('..', import.meta.url));
const SKIPPED_DIRS = new Set(['node_modules', 'dist', 'e2e', 'public', 'bench']);

function sourceFiles(dir: string): string[] {
  const found: string[] = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) {
      if (!SKIPPED_DIRS.has(entry.name)) found.push(...sourceFiles(path));
    } else if (/\.tsx?$/.test(entry.name) && !/\.(test|bench)\.tsx?$/.test(entry.name)) {
      found.push(path);
    }
  }
  return found;
}

/** Names exported by a module's text. */
function exportedNames(text: string): string[] {
  const names: string[] = [];
  const declared = /export\s+(?:declare\s+)?(?:default\s+)?(?:async\s+)?(?:abstract\s+)?(?:function\*?|const|let|var|class|interface|type|enum)\s+([A-Za-z_$][\w$]*)/g;
  for (const match of text.matchAll(declared)) names.push(match[1]);
  for (const match of text.matchAll(/export\s+(?:type\s+)?\{([^}]*)\}/g)) {
    for (const part of match[1].split(',')) {
      const name = part.trim().split(/\s+as\s+/).pop()?.replace(/^type\s+/, '').trim();
      if (name) names.push(name);
    }
  }
  return names;
}

interface Lookup {
  kind: 'store' | 'component' | 'export';
  name: string;
  /** The folder an export is looked up in. */
  folder?: string;
}

/** Every name a source asks the later-module lookups for. */
function lookedUpNames(text: string): Lookup[] {
  const found: Lookup[] = [];
  // a type argument may sit between the name and the call's parenthesis
  for (const match of text.matchAll(/\b(laterStore|useLaterStore|laterComponent)\b[\s\S]{0,200}?\(\s*'([\w$]+)'/g)) {
    found.push({ kind: match[1] === 'laterComponent' ? 'component' : 'store', name: match[2] });
  }
  for (const match of text.matchAll(/\b(?:laterExport|callLater)\b[\s\S]{0,200}?\(\s*'([\w-]+)'\s*,\s*'([\w$]+)'/g)) {
    found.push({ kind: 'export', folder: match[1], name: match[2] });
  }
  return found;
}

/** Existing modules by the names they export (path relative to ui/). */
function exportIndex(): Map<string, string[]> {
  const index = new Map<string, string[]>();
  for (const file of sourceFiles(UI)) {
    const path = relative(UI, file);
    for (const name of exportedNames(readFileSync(file, 'utf8'))) index.set(name, [...(index.get(name) ?? []), path]);
  }
  return index;
}

/** Lookups that a module already built answers: each should be a direct import. */
function builtLookups(sources: { path: string; text: string }[], index: Map<string, string[]>): string[] {
  const faults: string[] = [];
  for (const { path, text } of sources) {
    for (const lookup of lookedUpNames(text)) {
      const modules = (index.get(lookup.name) ?? []).filter((m) => !lookup.folder || m.startsWith(`${lookup.folder}/`));
      if (modules.length > 0) faults.push(`${path}: ${lookup.kind} ${lookup.name} exists in ${modules.join(', ')}`);
    }
  }
  return faults;
}

describe('modules of later subsystems', () => {
  it('finds nothing for a name no module has', async () => {
    expect(laterStore('noSuchThingStore')).toBeNull();
    expect(await laterExport('welcome', 'surelyNotExportedAnywhere')).toBeNull();
  });

  it('takes stores from a module loaded later', () => {
    const lateStore = createStore(() => ({ lastSavedPath: '/a/b.tarvo4' }));
    registerStoresOf({ lateExampleStore: lateStore, notAStore: 3 });
    expect(laterStore('lateExampleStore')).toBe(lateStore);
    expect(laterStore('notAStore')).toBeNull();
  });

  it('lists only folders of subsystems not built yet: no file matches today', () => {
    // a module that lands here is imported directly, and its folder leaves the lists
    expect(laterModulePaths()).toEqual([]);
  });

  it('looks up no name that a built module exports', () => {
    const sources = [...sourceFiles(join(UI, 'shell')), ...sourceFiles(join(UI, 'project'))]
      .filter((file) => !file.endsWith('laterModules.ts'))
      .map((file) => ({ path: relative(UI, file), text: readFileSync(file, 'utf8') }));
    expect(sources.some(({ text }) => lookedUpNames(text).length > 0)).toBe(true);
    expect(builtLookups(sources, exportIndex())).toEqual([]);
  });

  it('would flag a lookup of a built module', () => {
    const index = exportIndex();
    const stale = [
      { path: 'a.tsx', text: "useLaterStore<{ active?: boolean }, boolean>('walkthroughStore', (s) => s.active === true, false);" },
      { path: 'b.tsx', text: "const Hud = laterComponent('WalkthroughHud');" },
      { path: 'c.ts', text: "await laterExport<(p: string) => void>('viewport', 'walkthroughStore');" },
      { path: 'd.ts', text: "laterStore<{ restoreParts?: (parts: unknown[]) => void }>('userPartsStore')" },
    ];
    expect(builtLookups(stale, index)).toHaveLength(4);
    // an export is looked up in its own folder only
    expect(builtLookups([{ path: 'e.ts', text: "laterExport('catalog', 'walkthroughStore')" }], index)).toEqual([]);
  });
});
