/** The document name shown in the title bar: the saved file's name without folder and extension. */
export function documentTitle(lastSavedPath: string | null | undefined, isDirty: boolean, untitled: string): string {
  let name = '';
  if (typeof lastSavedPath === 'string' && lastSavedPath.length > 0) {
    name = lastSavedPath.slice(Math.max(lastSavedPath.lastIndexOf('/'), lastSavedPath.lastIndexOf('\\')) + 1);
    const dot = name.lastIndexOf('.');
    if (dot > 0) name = name.slice(0, dot);
  }
  if (name.length === 0) name = untitled;
  return isDirty ? `${name} *` : name;
}
