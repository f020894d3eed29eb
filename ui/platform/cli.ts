// The command line the application was started with: the project file named there, if any.
import { isDesktopHost } from './desktopHost';
import { invoke } from './hostBridge';

export interface ArgMatch {
  value: string | null;
  occurrences: number;
}

export interface CliMatches {
  args: Record<string, ArgMatch>;
  subcommand: null;
}

export async function getMatches(): Promise<CliMatches> {
  if (!isDesktopHost()) return { args: {}, subcommand: null };
  return invoke<CliMatches>('cli.matches');
}

/** The "file" argument, or null when none was given (always null outside the host). */
export async function commandLineFile(): Promise<string | null> {
  const matches = await getMatches();
  const value = matches.args.file?.value;
  return typeof value === 'string' && value !== '' ? value : null;
}
