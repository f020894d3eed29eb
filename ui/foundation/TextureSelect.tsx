import { useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { ChevronDown } from 'lucide-react';
import { t } from './i18n';
import { placeBelowAnchor } from './popupPlacement';
import { popupStyle, useOutsidePress, usePopupPlacement } from './usePopupPlacement';
import { useKeyLayer } from './useKeyLayer';
import { TEXTURE_NAMES } from './textureNames';
import './ui.css';

export { TEXTURE_NAMES };

type ThumbnailSource = (id: number) => string | null;
let thumbnailSource: ThumbnailSource | null = null;

/** The viewport hands over its texture images for the thumbnails; returns the remover. */
export function registerTextureThumbnails(source: ThumbnailSource): () => void {
  thumbnailSource = source;
  return () => {
    if (thumbnailSource === source) thumbnailSource = null;
  };
}

function textureLabel(id: number): string {
  const name = TEXTURE_NAMES[id];
  return name ? t(`panel.property.textureName.${name}`) : String(id);
}

function Thumbnail({ id }: { id: number }) {
  const url = id === 0 ? null : thumbnailSource?.(id) ?? null;
  return (
    <span
      className={`vk-texture__thumb${id === 0 ? ' vk-texture__thumb--none' : ''}`}
      style={url ? { backgroundImage: `url("${url}")` } : undefined}
      aria-hidden
    />
  );
}

export interface TextureSelectProps {
  value: number;
  onChange: (id: number) => void;
  ariaLabel: string;
  disabled?: boolean;
}

export function TextureSelect({ value, onChange, ariaLabel, disabled = false }: TextureSelectProps) {
  const [open, setOpen] = useState(false);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const listRef = useRef<HTMLDivElement>(null);
  const close = () => setOpen(false);
  useKeyLayer(open, close);
  // The list is at least as wide as the button.
  const pos = usePopupPlacement(open, buttonRef, listRef, (r, list, view) =>
    placeBelowAnchor(r, { width: Math.max(list.width, r.width), height: list.height }, view),
  );
  useOutsidePress(open, [listRef, buttonRef], close);

  return (
    <>
      <button
        ref={buttonRef}
        type="button"
        className="vk-texture"
        aria-label={ariaLabel}
        aria-haspopup="listbox"
        aria-expanded={open}
        disabled={disabled}
        onClick={() => setOpen((was) => !was)}
      >
        <Thumbnail id={value} />
        <span className="vk-texture__name">{textureLabel(value)}</span>
        <ChevronDown size={13} aria-hidden />
      </button>
      {open &&
        createPortal(
          <div
            ref={listRef}
            role="listbox"
            aria-label={ariaLabel}
            className="vk-menu vk-texture__list"
            style={popupStyle(pos)}
          >
            {TEXTURE_NAMES.map((_name, id) => (
              <button
                key={id}
                type="button"
                role="option"
                aria-selected={id === value}
                className={`vk-menu__item${id === value ? ' vk-menu__item--current' : ''}`}
                onClick={() => {
                  close();
                  onChange(id);
                }}
              >
                <Thumbnail id={id} />
                <span className="vk-menu__label">{textureLabel(id)}</span>
              </button>
            ))}
          </div>,
          document.body,
        )}
    </>
  );
}
