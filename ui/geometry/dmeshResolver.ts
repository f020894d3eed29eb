import { parseDmesh, type DmeshData } from './dmesh';

export type DmeshResolver = (modelName: string) => DmeshData | null;

// The built-in texts are bundled with the page and parsed once, on first use.
const builtinTexts = import.meta.glob<string>('./assets/mesh/**/*.dmesh', { query: '?raw', import: 'default', eager: true });

let library: Map<string, DmeshData> | null = null;

function modelNameOfPath(path: string): string {
  const at = path.indexOf('assets/mesh/');
  return at < 0 ? path : path.slice(at + 'assets/mesh/'.length);
}

/** Model names of every built-in text (catalogue entries and sub-parts). */
export function builtinDmeshNames(): string[] {
  return Object.keys(builtinTexts).map(modelNameOfPath);
}

export function builtinDmeshText(modelName: string): string | undefined {
  return builtinTexts[`./assets/mesh/${modelName}`];
}

function loadLibrary(): Map<string, DmeshData> {
  if (library) return library;
  library = new Map();
  for (const [path, text] of Object.entries(builtinTexts)) {
    const name = modelNameOfPath(path);
    try {
      library.set(name, parseDmesh(text));
    } catch (err) {
      console.error(`dmeshAssets: parse 失敗 (${name}):`, err);
    }
  }
  return library;
}

/** The built-in library by model name (user parts are the catalogue's). */
export function createDmeshResolver(): DmeshResolver {
  const lib = loadLibrary();
  return (modelName: string) => lib.get(modelName) ?? null;
}
