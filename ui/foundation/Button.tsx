import type { ButtonHTMLAttributes, ReactNode, Ref } from 'react';
import { Spinner } from './Spinner';
import './ui.css';

export type ButtonVariant = 'default' | 'ghost' | 'primary';

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  size?: 'sm' | 'md';
  active?: boolean;
  ref?: Ref<HTMLButtonElement>;
}

function classes(...parts: (string | false | undefined)[]): string {
  return parts.filter(Boolean).join(' ');
}

export function Button({
  variant = 'default',
  size = 'md',
  active = false,
  type = 'button',
  className,
  children,
  ...rest
}: ButtonProps) {
  return (
    <button
      type={type}
      className={classes('vk-button', `vk-button--${variant}`, `vk-button--${size}`, active && 'vk-button--active', className)}
      {...rest}
    >
      {children}
    </button>
  );
}

export interface IconButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  size?: 'sm' | 'md' | 'lg';
  active?: boolean;
  ref?: Ref<HTMLButtonElement>;
}

/** Glyph size in px for each icon-button size. */
export const ICON_BUTTON_GLYPH = { sm: 14, md: 15, lg: 16 } as const;

export function IconButton({ size = 'md', active = false, type = 'button', className, children, ...rest }: IconButtonProps) {
  return (
    <button
      type={type}
      className={classes('vk-icon-button', `vk-icon-button--${size}`, active && 'vk-icon-button--active', className)}
      {...rest}
    >
      {children}
    </button>
  );
}

export interface LoadingButtonProps extends ButtonProps {
  loading?: boolean;
  loadingLabel?: ReactNode;
}

export function LoadingButton({ loading = false, loadingLabel, disabled, children, ...rest }: LoadingButtonProps) {
  return (
    <Button disabled={disabled || loading} aria-busy={loading || undefined} {...rest}>
      {loading && <Spinner size={12} />}
      {loading && loadingLabel !== undefined ? loadingLabel : children}
    </Button>
  );
}
