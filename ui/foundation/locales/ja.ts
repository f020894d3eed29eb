// Japanese table: the default and fallback language.
import commonTexts from './ja/common';
import appTexts from './ja/app';
import menuTexts from './ja/menu';
import walkthroughTexts from './ja/walkthrough';
import deflectionTexts from './ja/deflection';
import settingsTexts from './ja/settings';
import aboutTexts from './ja/about';
import shortcutsTexts from './ja/shortcuts';
import toolTexts from './ja/tool';
import statusTexts from './ja/status';
import viewTexts from './ja/view';
import toolbarTexts from './ja/toolbar';
import notifyTexts from './ja/notify';
import dialogTexts from './ja/dialog';
import panelTexts from './ja/panel';
import catalogTexts from './ja/catalog';
import partsTexts from './ja/parts';
import objectsTexts from './ja/objects';
import swatchTexts from './ja/swatch';
import paintTexts from './ja/paint';
import cutlistTexts from './ja/cutlist';
import exportTexts from './ja/export';
import importTexts from './ja/import';
import confirmTexts from './ja/confirm';
import navCubeTexts from './ja/navCube';
import manipulatorTexts from './ja/manipulator';
import authTexts from './ja/auth';
import welcomeTexts from './ja/welcome';
import profileTexts from './ja/profile';
import userPostTexts from './ja/userPost';
import appUpdateTexts from './ja/appUpdate';
import viewNavPromptTexts from './ja/viewNavPrompt';

export const ja = {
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

export type TranslationTable = typeof ja;
