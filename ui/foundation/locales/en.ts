// English table: exactly the keys of the Japanese table.
import type { TranslationTable } from './ja';
import commonTexts from './en/common';
import appTexts from './en/app';
import menuTexts from './en/menu';
import walkthroughTexts from './en/walkthrough';
import deflectionTexts from './en/deflection';
import settingsTexts from './en/settings';
import aboutTexts from './en/about';
import shortcutsTexts from './en/shortcuts';
import toolTexts from './en/tool';
import statusTexts from './en/status';
import viewTexts from './en/view';
import toolbarTexts from './en/toolbar';
import notifyTexts from './en/notify';
import dialogTexts from './en/dialog';
import panelTexts from './en/panel';
import catalogTexts from './en/catalog';
import partsTexts from './en/parts';
import objectsTexts from './en/objects';
import swatchTexts from './en/swatch';
import paintTexts from './en/paint';
import cutlistTexts from './en/cutlist';
import exportTexts from './en/export';
import importTexts from './en/import';
import confirmTexts from './en/confirm';
import navCubeTexts from './en/navCube';
import manipulatorTexts from './en/manipulator';
import authTexts from './en/auth';
import welcomeTexts from './en/welcome';
import profileTexts from './en/profile';
import userPostTexts from './en/userPost';
import appUpdateTexts from './en/appUpdate';
import viewNavPromptTexts from './en/viewNavPrompt';

export const en: TranslationTable = {
  common: commonTexts,
  app: appTexts,
  menu: menuTexts,
  walkthrough: walkthroughTexts,
  deflection: deflectionTexts,
  settings: settingsTexts,
  about: aboutTexts,
  shortcuts: shortcutsTexts,
  tool: toolTexts,
  status: statusTexts,
  view: viewTexts,
  toolbar: toolbarTexts,
  notify: notifyTexts,
  dialog: dialogTexts,
  panel: panelTexts,
  catalog: catalogTexts,
  parts: partsTexts,
  objects: objectsTexts,
  swatch: swatchTexts,
  paint: paintTexts,
  cutlist: cutlistTexts,
  export: exportTexts,
  import: importTexts,
  confirm: confirmTexts,
  navCube: navCubeTexts,
  manipulator: manipulatorTexts,
  auth: authTexts,
  welcome: welcomeTexts,
  profile: profileTexts,
  userPost: userPostTexts,
  appUpdate: appUpdateTexts,
  viewNavPrompt: viewNavPromptTexts,
};
