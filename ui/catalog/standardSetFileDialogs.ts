// The file dialogs the set manager imports and exports through; legacy set files are compressed
// UTF-16 and are decoded here.
import { exportStandardSetDialog, importStandardSetDialog } from '../project/fileDialogs';
import type { StandardSetFileDialogs } from './standardSetActions';
import { decodeStandardSetFileBytes } from './standardSetBytes';

export const standardSetFileDialogs: StandardSetFileDialogs = {
  importStandardSetDialog: () => importStandardSetDialog((bytes) => decodeStandardSetFileBytes(bytes)),
  exportStandardSetDialog,
};
