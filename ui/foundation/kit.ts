// The UI kit in one import for panels and dialogs.
import './theme';

export { notify, type NotifyOptions, type NotifySeverity } from './notify';
export { SnackbarProvider, useSnackbar, type SnackbarApi } from './SnackbarProvider';
export { Modal, type ModalProps, type ModalSize } from './Modal';
export { Button, IconButton, LoadingButton, ICON_BUTTON_GLYPH, type ButtonProps, type IconButtonProps } from './Button';
export { Switch, type SwitchProps } from './Switch';
export { Spinner } from './Spinner';
export { PathIcon, type PathIconProps } from './PathIcon';
export {
  confirmDialog,
  confirmSaveDialog,
  confirmFolderDeleteDialog,
  type ConfirmDialogOptions,
  type ConfirmFolderDeleteOptions,
  type ConfirmSaveResult,
  type ConfirmFolderDeleteResult,
} from './confirmDialog';
export { ConfirmDialogHost } from './ConfirmDialogHost';
export { NumberField, type NumberFieldProps } from './NumberField';
export { ColorField, COLOR_SWATCHES, type ColorFieldProps } from './ColorField';
export { TextureSelect, TEXTURE_NAMES, registerTextureThumbnails, type TextureSelectProps } from './TextureSelect';
export { Tooltip, type TooltipProps } from './Tooltip';
export { MenuBar, MenuButton, MenuItem, MenuSeparator, MenuSubmenu, type MenuItemProps } from './MenuBar';
export {
  DropdownMenu,
  ContextMenu,
  type DropdownMenuItem,
  type DropdownMenuProps,
  type ContextMenuItem,
  type ContextMenuProps,
} from './DropdownMenu';
export {
  ToolbarDensityScope,
  ToolbarGroup,
  OverflowToolbar,
  PillRadioGroup,
  SegmentedControl,
  SplitButton,
  FormRow,
  HeadEllipsisText,
  useToolbarDensity,
  useNarrowWindow,
  useNarrowContainer,
  type ToolbarSection,
  type SplitButtonItem,
  type PillOption,
  type Density,
} from './toolbarKit';
export { KeyCaps, shortcutCaps } from './keyCaps';
export { useKeyLayer } from './useKeyLayer';
export { pushKeyLayer } from './keyLayers';
export { Z_MODAL, Z_POPUP_BACKDROP, Z_POPUP, Z_TOOLTIP, Z_TOAST, POPUP_MARGIN } from './layers';
