// How the set manager's Edit reaches the standard editor: the editor registers its opener here.
type Opener = (setId: string) => void;

let opener: Opener | null = null;

/** Registers the editor's opener; returns the unregister. */
export function setStandardEditorOpener(open: Opener): () => void {
  opener = open;
  return () => {
    if (opener === open) opener = null;
  };
}

/** Opens the standard editor on a set; false while no editor is registered. */
export function openStandardEditor(setId: string): boolean {
  if (!opener) return false;
  opener(setId);
  return true;
}
