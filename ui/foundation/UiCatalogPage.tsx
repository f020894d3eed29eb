// Developer gallery of the kit and the colour tokens, shown for the fragment "#/catalog".
import { useState, type ReactNode } from 'react';
import { Bookmark, Hand, MousePointer2, Move, RotateCw, Save, Settings } from 'lucide-react';
import { Button, IconButton, LoadingButton } from './Button';
import { ColorField } from './ColorField';
import { confirmDialog, confirmFolderDeleteDialog, confirmSaveDialog } from './confirmDialog';
import { ContextMenu, DropdownMenu } from './DropdownMenu';
import { MenuBar, MenuButton, MenuItem, MenuSeparator, MenuSubmenu } from './MenuBar';
import { Modal } from './Modal';
import { notify } from './notify';
import { NumberField } from './NumberField';
import { PathIcon } from './PathIcon';
import { Spinner } from './Spinner';
import { Switch } from './Switch';
import { TextureSelect } from './TextureSelect';
import { THEME_TOKEN_NAMES } from './themeTokens';
import { themeStore, useTheme } from './theme';
import { FormRow } from './FormRow';
import { HeadEllipsisText } from './HeadEllipsisText';
import { OverflowToolbar } from './OverflowToolbar';
import { PillRadioGroup } from './PillRadioGroup';
import { SegmentedControl } from './SegmentedControl';
import { SplitButton } from './SplitButton';
import { ToolbarGroup } from './ToolbarGroup';
import { Tooltip } from './Tooltip';
import './ui.css';

const STAR_PATH = 'M12 17.27L18.18 21l-1.64-7.03L22 9.24l-7.19-.61L12 2 9.19 8.63 2 9.24l5.46 4.73L5.82 21z';

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section style={{ marginBottom: '1.7143rem' }}>
      <h2 style={{ fontSize: '1.0714rem', margin: '0 0 0.5714rem', color: 'var(--color-fg-heading)' }}>{title}</h2>
      <div style={{ display: 'flex', flexWrap: 'wrap', gap: '0.5714rem', alignItems: 'center' }}>{children}</div>
    </section>
  );
}

export function UiCatalogPage() {
  const theme = useTheme((state) => state.theme);
  const [modalOpen, setModalOpen] = useState(false);
  const [loading, setLoading] = useState(false);
  const [checked, setChecked] = useState(true);
  const [number, setNumber] = useState<number>(100.4);
  const [length, setLength] = useState<number>(0.45);
  const [color, setColor] = useState('#c9a36a');
  const [opacity, setOpacity] = useState(1);
  const [texture, setTexture] = useState(1);
  const [tool, setTool] = useState<'select' | 'pan'>('select');
  const [unit, setUnit] = useState<'metric' | 'imperial'>('metric');
  const [context, setContext] = useState<{ x: number; y: number } | null>(null);

  return (
    <div id="ui-catalog" style={{ height: '100%', overflow: 'auto', padding: '1.1429rem 1.7143rem', boxSizing: 'border-box' }}>
      <h1 style={{ fontSize: '1.4286rem', margin: '0 0 1.1429rem' }}>UI カタログ</h1>
      <Section title="Theme">
        <Switch checked={theme === 'dark'} onChange={() => themeStore.getState().toggleTheme()} label="Dark" />
      </Section>
      <Section title="Buttons">
        <Button>Default</Button>
        <Button variant="ghost">Ghost</Button>
        <Button variant="primary">Primary</Button>
        <Button active>Active</Button>
        <Button disabled>Disabled</Button>
        <Button size="sm">Small</Button>
        <LoadingButton
          loading={loading}
          loadingLabel="Saving…"
          onClick={() => {
            setLoading(true);
            setTimeout(() => setLoading(false), 1500);
          }}
        >
          <Save size={14} /> Save
        </LoadingButton>
        <IconButton size="sm" aria-label="settings">
          <Settings />
        </IconButton>
        <IconButton aria-label="settings">
          <Settings />
        </IconButton>
        <IconButton size="lg" active aria-label="settings">
          <Settings />
        </IconButton>
        <Spinner label="Loading" />
        <PathIcon path={STAR_PATH} aria-label="star" />
        <PathIcon path={STAR_PATH} size={1.5} rotate={45} color="var(--color-accent2)" />
      </Section>
      <Section title="Toasts and dialogs">
        {(['info', 'success', 'warning', 'error'] as const).map((severity) => (
          <Button key={severity} onClick={() => notify(`A ${severity} message\nwith a second line`, { severity })}>
            {severity}
          </Button>
        ))}
        <Button onClick={() => notify('Stays until closed', { duration: 0 })}>sticky</Button>
        <Button onClick={() => setModalOpen(true)}>Modal</Button>
        <Button onClick={() => void confirmDialog('Delete this part?').then((ok) => notify(String(ok)))}>confirm</Button>
        <Button onClick={() => void confirmSaveDialog('Save changes?').then((r) => notify(r))}>save?</Button>
        <Button
          onClick={() =>
            void confirmFolderDeleteDialog({
              message: 'Delete the folder?',
              withChildrenLabel: 'With contents',
              onlyFolderLabel: 'Folder only',
            }).then((r) => notify(r))
          }
        >
          folder?
        </Button>
        <Modal open={modalOpen} onClose={() => setModalOpen(false)} title="Modal" footer={<Button onClick={() => setModalOpen(false)}>Close</Button>}>
          <p>Escape closes the topmost layer first.</p>
          <NumberField value={number} onChange={setNumber} integer={false} step={0.1} ariaLabel="value" unit="mm" />
        </Modal>
      </Section>
      <Section title="Fields">
        <Switch checked={checked} onChange={setChecked} label="Snap" />
        <NumberField value={number} onChange={setNumber} integer={false} step={0.1} min={0} max={1000} ariaLabel="width" unit="mm" prefix="W" />
        <NumberField value={length} onChange={setLength} lengthMode lengthDecimals={1} ariaLabel="length" />
        <NumberField value={undefined} onChange={() => {}} ariaLabel="empty" unit="mm" />
        <ColorField value={color} onChange={setColor} opacity={opacity} onOpacityChange={setOpacity} opacityLabel="Opacity" ariaLabel="colour" />
        <ColorField value={color} onChange={setColor} palette="free" ariaLabel="colour" />
        <TextureSelect value={texture} onChange={setTexture} ariaLabel="texture" />
        <Tooltip content={'A tooltip\nover two lines'}>
          <Button>Hover me</Button>
        </Tooltip>
        <div style={{ width: '10rem', border: '1px dashed var(--color-border)' }}>
          <HeadEllipsisText value="/home/user/Documents/varnel-v4/projects/bookshelf.tarvo4" />
        </div>
      </Section>
      <Section title="Menus">
        <MenuBar>
          <MenuButton label="File">
            <MenuItem label="Save" shortcut="Ctrl+S" onSelect={() => notify('save')} />
            <MenuItem label="Disabled" disabled />
            <MenuSeparator />
            <MenuSubmenu label="Recent">
              <MenuItem label="a.tarvo4" />
              <MenuItem label="b.tarvo4" />
            </MenuSubmenu>
          </MenuButton>
          <MenuButton label="View">
            <MenuItem label="Metric" checked={unit === 'metric'} onSelect={() => setUnit('metric')} />
            <MenuItem label="Imperial" checked={unit === 'imperial'} onSelect={() => setUnit('imperial')} />
          </MenuButton>
        </MenuBar>
        <DropdownMenu
          items={[
            { value: 'a', label: 'First' },
            { value: 'b', label: 'Second' },
            { value: 'c', label: 'Disabled', disabled: true },
          ]}
          onSelect={(value) => notify(value)}
          trigger={({ open }) => <Button onClick={open}>Dropdown</Button>}
        />
        <Button
          onContextMenu={(event) => {
            event.preventDefault();
            setContext({ x: event.clientX, y: event.clientY });
          }}
        >
          Right-click me
        </Button>
        {context && (
          <ContextMenu
            x={context.x}
            y={context.y}
            onClose={() => setContext(null)}
            items={[
              { label: 'Copy', onSelect: () => notify('copy') },
              { separator: true },
              { label: 'Delete', danger: true, onSelect: () => notify('delete') },
            ]}
          />
        )}
      </Section>
      <Section title="Toolbar">
        <div style={{ width: '100%', border: '1px solid var(--color-border)', background: 'var(--color-bg-toolbar)' }}>
          <OverflowToolbar
            compactBreakpoint={700}
            fixedTail={<Button size="sm">Tail</Button>}
            sections={[
              {
                key: 'tools',
                priority: 9,
                content: (
                  <ToolbarGroup label="Tools">
                    <PillRadioGroup
                      value={tool}
                      onChange={setTool}
                      options={[
                        { value: 'select', label: 'Select', icon: <MousePointer2 size={13} />, tooltip: 'Select parts' },
                        { value: 'pan', label: 'Pan', icon: <Hand size={13} /> },
                      ]}
                    />
                  </ToolbarGroup>
                ),
              },
              {
                key: 'split',
                priority: 5,
                content: (
                  <SplitButton
                    items={[
                      { key: 'move', label: 'Move', icon: <Move size={14} />, shortcut: 'Shift+M', onSelect: () => notify('move') },
                      { key: 'rotate', label: 'Rotate', icon: <RotateCw size={14} />, onSelect: () => notify('rotate') },
                    ]}
                    defaultKey="move"
                  />
                ),
              },
              { key: 'bookmark', priority: 1, content: <Button size="sm"><Bookmark size={13} /> Snap</Button> },
            ]}
          />
        </div>
        <div style={{ width: '20rem' }}>
          <SegmentedControl
            value={unit}
            onChange={setUnit}
            ariaLabel="unit"
            options={[
              { value: 'metric', label: 'Metric' },
              { value: 'imperial', label: 'Imperial' },
            ]}
          />
          <FormRow label="Grid pitch" description="Distance between main lines">
            <NumberField value={1000} onChange={() => {}} ariaLabel="pitch" unit="mm" />
          </FormRow>
        </div>
      </Section>
      <Section title="Colour tokens">
        {THEME_TOKEN_NAMES.map((token) => (
          <div key={token} style={{ display: 'flex', alignItems: 'center', gap: '0.4286rem', width: '17rem', fontSize: '0.8571rem' }}>
            <span style={{ width: '1.4286rem', height: '1.4286rem', background: `var(${token})`, border: '1px solid var(--color-border)', borderRadius: '0.2143rem' }} />
            <code>{token}</code>
          </div>
        ))}
      </Section>
    </div>
  );
}
